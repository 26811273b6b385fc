/*
 * Runs FormShow on a form's first show and renames its controls for screen readers on every show;
 * closing and placing act on its enclosing sub-window frame when it has one.
 */
#include "TChildForm.h"
#include "ScreenReader.h"

#include <QPoint>

namespace kx5n {

namespace {
constexpr QPoint kEditorOrigin(20, 20);
} // namespace

void TChildForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    NameForScreenReaders(this);
}

void TChildForm::CloseFrame() {
    if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

void TChildForm::PlaceInWorkspace() {
    QWidget* frame = parentWidget() ? parentWidget() : this;
    frame->move(kEditorOrigin);
}

} // namespace kx5n
