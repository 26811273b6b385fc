/*
 * Builds the windows' controls, each named from a C string and owned by the parent passed in, and
 * sets tab order and upper-case input on them.
 */
#include "FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QValidator>

namespace kx5n {

namespace {

// Never rejects text: validate rewrites the input in place to upper case and always answers
// Acceptable, leaving the cursor position as it was; typing "ab1" gives "AB1".
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        (void)pos;
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    return list;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLineEdit* MakeNumberEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QWidget* MakeTab(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    tabs->addTab(page, caption);
    return page;
}

// Links each control to the next, so [a, b, c] sets a to b and b to c; with fewer than two
// controls nothing changes.
void TabInOrder(const QList<QWidget*>& controls) {
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

void KeepUpperCase(QLineEdit* edit) {
    // The validator is parented to edit, so it is deleted with the field.
    edit->setValidator(new UpperCaseValidator(edit));
}

} // namespace kx5n
