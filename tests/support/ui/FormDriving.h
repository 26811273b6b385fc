#pragma once
// Driving an editor as a user does, for the window tests: finding its named controls, typing into
// them with the key filters in play.

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

namespace kx5n::test {

template <typename T> T* Find(QWidget* w, const char* name) {
    return w->findChild<T*>(QLatin1String(name));
}

// Types into an edit or a spin box the way a user does: selects what it holds, erases it, types
// text key by key (through the key filters) and ends with Enter.
inline void Type(QWidget* edit, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    else if (auto* spin = qobject_cast<QSpinBox*>(edit))
        spin->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// A key as the window system delivers it: to the window that has the keyboard, which is an open
// drop-down while there is one, and through the shortcuts first. A key sent straight to a widget
// would skip both, and one sent to the main window would reach the cell's list once the drop-down
// has closed on the key's shortcut check, which a real key never does.
inline void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* keyboard = QApplication::activePopupWidget();
    if (!keyboard)
        keyboard = QApplication::activeWindow();
    QVERIFY(keyboard && keyboard->windowHandle());
    QTest::keyClick(keyboard->windowHandle(), key, modifiers);
    QCoreApplication::processEvents();
}

} // namespace kx5n::test
