/*
 * Builds the language picker: a combo box of language names with Ok and Cancel. FormShow refills
 * the box every time the form is shown, and languageNames_ keeps the file base names in the box's
 * order, so that an index in the box maps back to a file name. Ok writes that name and its index
 * into the shared settings. It sets Changed only when the index differs from the stored one, so
 * the caller can tell whether a new language was chosen.
 */
#include "LanguageDialog.h"

#include "ProgramSettings.h"
#include "SysInfo.h"
#include "common/TranslateForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx5n {

LanguageDialog::LanguageDialog(const TUiContext& context, QWidget* parent)
    : FormDialog(context, parent) {
    setObjectName(QStringLiteral("fSetLanguage"));
    setWindowTitle(QStringLiteral("Language File Setup"));
    setMinimumSize(297, 104);

    auto* label = new QLabel(QStringLiteral("Language Mode: "), this);
    label->setObjectName(QStringLiteral("Label1"));
    cbLanguage = new QComboBox(this);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    label->setBuddy(cbLanguage);
    cbLanguage->setProperty("tag", kTagNoTranslate);
    cbLanguage->setMinimumWidth(150);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(cbLanguage, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();
    layout->addLayout(ButtonRow({btnOk, btnCancel}));

    connect(btnOk, &QPushButton::clicked, this, &LanguageDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &LanguageDialog::btnCancelClick);
}

void LanguageDialog::FormShow() {
    cbLanguage->clear();
    QStringList displayNames;
    languageNames_.clear();
    // Fills both lists side by side. The box then takes one entry for each language file, so its
    // index and languageNames_ stay aligned.
    ReadLanguageNames(context_.Settings, displayNames, languageNames_);
    // Entry i of one list belongs to entry i of the other: a language without a display name
    // shows its file name, and a display name without a language is not offered.
    for (int i = 0; i < languageNames_.size(); ++i) {
        const QString shown = displayNames.value(i);
        cbLanguage->addItem(shown.isEmpty() ? languageNames_.at(i) : shown);
    }
    TranslateIfChosen(false);
    // A stored index past the list selects nothing. For example, LanguageIndex 5 with three
    // entries gives -1, and Ok then leaves the settings alone.
    cbLanguage->setCurrentIndex(context_.Settings.LanguageIndex < cbLanguage->count()
                                    ? context_.Settings.LanguageIndex
                                    : -1);
    // Reset on every show, so a Changed left over from an earlier Ok does not carry into this one.
    Changed = false;
}

void LanguageDialog::btnOkClick() {
    const int selected = cbLanguage->currentIndex();
    // Nothing selected (-1) or the same index as before leaves the settings and Changed untouched;
    // the dialog still closes as accepted.
    if (selected >= 0 && selected != context_.Settings.LanguageIndex) {
        Changed = true;
        context_.Settings.LanguageName = languageNames_.at(selected);
        context_.Settings.LanguageIndex = selected;
    }
    accept();
}

void LanguageDialog::btnCancelClick() {
    reject();
}

} // namespace kx5n
