#include "ScreenReader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace kx5n {

namespace {

// A label as it is read: without the shortcut marker and the colon that joins it to its field.
QString Spoken(const QString& caption) {
    QString text = caption;
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))); // "文件(&F)"
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text.trimmed();
}

constexpr const char* kNeverShownName = "NeverShown";

bool HasWord(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

void NameForScreenReaders(QWidget* form) {
    if (form == nullptr)
        return;
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (QWidget* buddy = label->buddy(); buddy != nullptr && HasWord(label->text()))
            buddy->setAccessibleName(Spoken(label->text()));
    }
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QString from = control->property(kNameFrom).toString();
        if (from.isEmpty())
            continue;
        if (const auto* button = form->findChild<QAbstractButton*>(from))
            control->setAccessibleName(Spoken(button->text()));
        else if (const auto* label = form->findChild<QLabel*>(from))
            control->setAccessibleName(Spoken(label->text()));
    }
    // The text field inside a list the user may type into is what takes the keys: it carries
    // the list's name.
    for (QComboBox* list : form->findChildren<QComboBox*>()) {
        if (QLineEdit* edit = list->lineEdit(); edit != nullptr)
            edit->setAccessibleName(list->accessibleName());
    }
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        const QString text = Spoken(button->text());
        if ((text.size() <= 1 || !HasWord(text)) && !button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
    for (QAbstractScrollArea* area : form->findChildren<QAbstractScrollArea*>()) {
        const bool box = qobject_cast<QAbstractItemView*>(area) != nullptr ||
                         qobject_cast<QPlainTextEdit*>(area) != nullptr ||
                         qobject_cast<QTextEdit*>(area) != nullptr;
        // Lists kept hidden and the pop-ups of lists are no part of what the window shows.
        if (box && area->accessibleName().isEmpty() && area->focusPolicy() != Qt::NoFocus &&
            area->window() == form->window() && area->isVisibleTo(form))
            area->setAccessibleName(form->windowTitle());
    }
}

QWidget* NeverShown(QWidget* form) {
    if (auto* holder =
            form->findChild<QWidget*>(QLatin1String(kNeverShownName), Qt::FindDirectChildrenOnly))
        return holder;
    // A hidden child would still be announced, as "not showing"; a window that is never shown
    // has no place in the form's tree, nor in the application's, which lists shown windows only.
    auto* holder = new QWidget(form, Qt::Window);
    holder->setObjectName(QLatin1String(kNeverShownName));
    holder->setAttribute(Qt::WA_DontShowOnScreen);
    return holder;
}

} // namespace kx5n
