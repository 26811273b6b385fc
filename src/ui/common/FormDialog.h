#pragma once
// The dialogs' common pattern: FormShow runs once, the first time the dialog is shown and before
// it is drawn, and applies the language file when a language other than the first is chosen.

#include "UiContext.h"

#include <QDialog>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace kx5n {

class TALL;
class TLanguage;

class FormDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormDialog(const TUiContext& context, QWidget* parent = nullptr)
        : QDialog(parent), context_(context) {}

protected:
    void showEvent(QShowEvent* event) override;
    virtual void FormShow() = 0;
    // TranslateForm with the current language, when it is not the first (whose texts the
    // windows carry themselves). lists: list entries are translated too.
    void TranslateIfChosen(bool lists);
    // The buttons at the right end of a row, as the dialogs put Ok and Cancel.
    static QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

    // The configuration of the document the dialog works on.
    TALL& Config() const;
    // The message table of the language the catalogue handed in holds.
    const TLanguage& Messages() const;

    // What the main window handed this dialog: the document, settings, texts and services.
    const TUiContext context_;

private:
    bool shown_ = false;
};

} // namespace kx5n
