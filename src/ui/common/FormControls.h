#pragma once
// Controls as the windows make them: named, so that the language files find them.

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace kx5n {

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption);
// A text field for a number: right-aligned, as numbers line up.
QLineEdit* MakeNumberEdit(QWidget* parent, const char* name);
// A page added to tabs, named so that the language files find its tab's caption.
QWidget* MakeTab(QTabWidget* tabs, const char* name, const QString& caption);
// Tab goes through controls in this order, as the window lays them out; a window whose controls
// are made in another order than they are shown needs it.
void TabInOrder(const QList<QWidget*>& controls);

// What is typed or pasted into edit becomes upper case as it goes in, as the radio's own display
// shows letters.
void KeepUpperCase(QLineEdit* edit);

} // namespace kx5n
