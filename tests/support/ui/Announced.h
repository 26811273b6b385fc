#pragma once
// What a screen reader announces a control as, for the tests that ask the program as one does.

#include <QAccessible>
#include <QString>

namespace kx5n::test {

// The name a reader announces: the accessible name, or for a list (whose name on Linux is its
// value) the label that the list is linked to.
inline QString AnnouncedName(QAccessibleInterface* control) {
    const QString name = control->text(QAccessible::Name);
    const QString value = control->text(QAccessible::Value);
    if (!name.isEmpty() && name != value)
        return name;
    for (const auto& [label, relation] : control->relations(QAccessible::Label)) {
        Q_UNUSED(relation);
        const QString text = label->text(QAccessible::Name);
        if (!text.isEmpty())
            return text;
    }
    return name;
}

} // namespace kx5n::test
