#include "FormDialog.h"

#include "ConfigDocument.h"
#include "LanguageCatalogue.h"
#include "ScreenReader.h"
#include "TranslateForm.h"
#include "WindowFit.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

namespace kx5n {

TALL& FormDialog::Config() const {
    return context_.Document.Config();
}

const TLanguage& FormDialog::Messages() const {
    return context_.Catalogue.Messages();
}

void FormDialog::showEvent(QShowEvent* event) {
    // Texts and lists are in place before the dialog is first laid out and drawn.
    const bool first = !shown_;
    if (first) {
        shown_ = true;
        FormShow();
        if (layout())
            layout()->activate();
    }
    NameForScreenReaders(this);
    // Centred on its parent at its final size, unless it was placed; a dialog moved before this
    // would open at the screen's corner.
    QDialog::showEvent(event);
    // At a large scale or on a small screen a dialog could open partly off the screen.
    if (first)
        FitInto(this, ScreenArea(this));
}

void FormDialog::TranslateIfChosen(bool lists) {
    kx5n::TranslateIfChosen(this, context_.Settings, context_.Catalogue, lists);
}

QHBoxLayout* FormDialog::ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace kx5n
