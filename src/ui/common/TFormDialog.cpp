#include "TFormDialog.h"

#include "ScreenReader.h"
#include "TranslateForm.h"
#include "WindowFit.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kx5n {

void TFormDialog::showEvent(QShowEvent* event) {
    // Texts and lists are in place before the dialog is first laid out and drawn.
    if (!shown_) {
        shown_ = true;
        FormShow();
        // At a large scale or on a small screen a dialog could open partly off the screen.
        FitInto(this, ScreenArea(this));
    }
    NameForScreenReaders(this);
    QDialog::showEvent(event);
}

void TFormDialog::TranslateIfChosen(bool lists) {
    kx5n::TranslateIfChosen(this, lists);
}

QHBoxLayout* TFormDialog::ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace kx5n
