/*
 * Gives every editor the document's configuration and the current messages through the context the
 * main window handed it, runs the editor's FormShow once on the first show, names the window for
 * screen readers on every show, and closes and places it through its workspace frame when it has
 * one.
 */
#include "ChildForm.h"
#include "ConfigDocument.h"
#include "LanguageCatalogue.h"
#include "ScreenReader.h"

#include "WindowFit.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>

#include <algorithm>

namespace kx5n {

namespace {
constexpr QPoint kEditorOrigin(20, 20);
// A window that would open exactly over another opens this much further down and right, so that
// both are seen.
constexpr QPoint kEditorStep(24, 24);
} // namespace

TALL& ChildForm::Config() const {
    return context_.Document.Config();
}

const TLanguage& ChildForm::Messages() const {
    return context_.Catalogue.Messages();
}

void ChildForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormShow runs only on the first show; later shows, after a hide, skip it.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    NameForScreenReaders(this);
}

void ChildForm::CloseFrame() {
    if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

void ChildForm::PlaceInWorkspace() {
    QWidget* frame = parentWidget() ? parentWidget() : this;
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    // A window outside the workspace simply goes to the origin, with no fitting.
    if (!sub || !sub->mdiArea()) {
        frame->move(kEditorOrigin);
        return;
    }
    const QList<QMdiSubWindow*> others = sub->mdiArea()->subWindowList();
    QPoint origin = kEditorOrigin;
    const auto taken = [&](const QPoint& at) {
        return std::any_of(others.begin(), others.end(), [&](const QMdiSubWindow* other) {
            return other != sub && other->isVisible() && !other->isMinimized() &&
                   other->pos() == at;
        });
    };
    // With visible windows at (20,20) and (44,44), the origin steps twice and lands at (68,68).
    while (taken(origin))
        origin += kEditorStep;
    frame->move(origin);
    // Fits the window into the workspace's visible area after the move.
    FitInto(this, sub->mdiArea()->viewport()->rect());
}

} // namespace kx5n
