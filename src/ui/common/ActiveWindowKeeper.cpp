#include "ActiveWindowKeeper.h"

#include "ItemViewAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kx5n {

namespace {

// Long enough for the window system to activate the window a dialog leaves (a few event loop
// rounds), short enough that a reader speaks before the user presses the next key.
constexpr int kSettleMs = 300;

// The widget window of an object that received an activation: a widget, or its QWindow.
QWidget* WindowOf(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->window();
    if (auto* window = qobject_cast<QWindow*>(object)) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window)
                return top;
        }
    }
    return nullptr;
}

// Tells a reader that window is active and, within it, where the focus is.
void AnnounceActive(QWidget* window) {
    if (!QAccessible::isActive())
        return;
    QAccessible::State active;
    active.active = true;
    QAccessibleStateChangeEvent activated(window, active);
    QAccessible::updateAccessibility(&activated);
    QWidget* focus = window->focusWidget();
    if (focus == nullptr)
        return;
    if (auto* view = qobject_cast<QAbstractItemView*>(focus)) {
        AnnounceCurrentCell(view);
        return;
    }
    QAccessibleEvent focused(focus, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

} // namespace

ActiveWindowKeeper::ActiveWindowKeeper(QWidget* home) : QObject(home), home_(home) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ActiveWindowKeeper::CheckReturn);
    qApp->installEventFilter(this);
}

bool ActiveWindowKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Hide:
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
            activated_ = nullptr;
            opened_ = false;
            settle_.start();
        }
        break;
    case QEvent::Show:
        // A window opened as the dialog closed (Diagnose after the port dialog) is where the
        // user goes next, whenever the window system gets round to activating it.
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && settle_.isActive() && widget->isWindow() &&
            (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            opened_ = true;
        break;
    case QEvent::WindowActivate:
        // Only what the window system says reaches a reader by itself.
        if (event->spontaneous() && settle_.isActive())
            activated_ = WindowOf(watched);
        break;
    default:
        break;
    }
    return false;
}

void ActiveWindowKeeper::CheckReturn() {
    QWidget* back = QApplication::activeModalWidget();
    if (back == nullptr)
        back = home_;
    if (back == nullptr || !back->isVisible() || activated_ == back || opened_)
        return;
    // Another window of ours has the activation: the one the user went to. It keeps it.
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != back)
        return;
    if (back->isActiveWindow()) {
        AnnounceActive(back);
        return;
    }
    // The window system's activation, when it comes, reaches the reader by itself.
    back->activateWindow();
}

} // namespace kx5n
