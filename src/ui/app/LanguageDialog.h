#pragma once
// The "Language File Setup" dialog: the user picks the language of every text.

#include "common/FormDialog.h"

#include <QStringList>

class QComboBox;
class QPushButton;

namespace kx5n {

class LanguageDialog : public FormDialog {
    Q_OBJECT
public:
    explicit LanguageDialog(const TUiContext& context, QWidget* parent = nullptr);

    // Set when Ok chose a language other than the current one; LanguageName and LanguageIndex
    // of the configuration then name the new language.
    bool Changed = false;

protected:
    void FormShow() override;

private:
    void btnOkClick();
    void btnCancelClick();

    QComboBox* cbLanguage = nullptr;
    QStringList languageNames_; // the language files' base names, one for each entry of cbLanguage
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kx5n
