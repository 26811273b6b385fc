#include "WindowFit.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QWidget>

namespace kx5n {

namespace {

constexpr const char* kFitScroll = "FitScroll";

// A row of push buttons (and stretches), or a button box: what a form ends with.
bool IsButtonRow(QLayoutItem* item) {
    if (QWidget* w = item->widget())
        return qobject_cast<QDialogButtonBox*>(w) != nullptr;
    QLayout* row = item->layout();
    if (!row)
        return false;
    bool buttons = false;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (!w)
            continue;
        if (!qobject_cast<QAbstractButton*>(w))
            return false;
        buttons = true;
    }
    return buttons;
}

// Everything of form's layout above its button row goes into a scroll area in its place. Only a
// layout of rows from top to bottom is taken apart; true when form scrolls its controls.
bool ScrollBody(QWidget* form) {
    if (form->findChild<QScrollArea*>(QLatin1String(kFitScroll), Qt::FindDirectChildrenOnly))
        return true;
    auto* top = qobject_cast<QBoxLayout*>(form->layout());
    if (!top || top->direction() != QBoxLayout::TopToBottom || top->count() == 0)
        return false;
    const bool buttons = IsButtonRow(top->itemAt(top->count() - 1));
    const int moved = buttons ? top->count() - 1 : top->count();
    if (moved == 0)
        return false;
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(top->spacing());
    for (int i = 0; i < moved; ++i) {
        const int stretch = top->stretch(0);
        QLayoutItem* item = top->takeAt(0);
        if (QWidget* w = item->widget()) {
            delete item;
            bodyLayout->addWidget(w, stretch);
        } else if (QLayout* l = item->layout()) {
            l->setParent(nullptr);
            bodyLayout->addLayout(l, stretch);
        } else {
            bodyLayout->addItem(item);
        }
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QLatin1String(kFitScroll));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The area is no stop of its own for Tab, only its controls are; it scrolls to the control
    // that Tab reaches.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(body);
    top->insertWidget(0, scroll, 1);
    // A dialog kept at its layout's size could not become smaller than the screen.
    top->setSizeConstraint(QLayout::SetDefaultConstraint);
    top->activate();
    return true;
}

} // namespace

QRect ScreenArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void FitInto(QWidget* form, const QRect& area) {
    if (area.isEmpty())
        return;
    QWidget* frame = form->isWindow() || !form->parentWidget() ? form : form->parentWidget();
    // What the frame adds around the form: a child window's title bar and border, or the window
    // manager's decoration of a top-level window.
    const QSize decoration =
        frame == form ? form->frameGeometry().size() - form->size() : frame->size() - form->size();
    const QSize room = area.size() - (frame == form ? decoration : QSize(0, 0));
    const QSize frameExtra = frame == form ? QSize(0, 0) : decoration;
    QSize needed = form->minimumSizeHint().expandedTo(form->minimumSize()) + frameExtra;
    if ((needed.width() > room.width() || needed.height() > room.height()) && ScrollBody(form)) {
        form->setMinimumSize(0, 0);
        needed = form->minimumSizeHint() + frameExtra;
    }
    const QSize size = frame->size().expandedTo(needed).boundedTo(room);
    if (frame == form &&
        (form->minimumWidth() > size.width() || form->minimumHeight() > size.height()))
        form->setMinimumSize(form->minimumSize().boundedTo(size));
    frame->resize(size);
    const QSize outer = size + (frame == form ? decoration : QSize(0, 0));
    const QPoint at = frame == form ? form->frameGeometry().topLeft() : frame->pos();
    const int x = qBound(area.left(), at.x(), area.left() + area.width() - outer.width());
    const int y = qBound(area.top(), at.y(), area.top() + area.height() - outer.height());
    frame->move(x, y);
}

void FocusFirstControl(QWidget* form) {
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        // A page's tab is a way to a control, not one.
        if (!form->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QTabBar*>(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
    form->setFocus();
}

} // namespace kx5n
