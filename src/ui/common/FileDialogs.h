#pragma once
// The open and save dialogs behind one seam that tests replace.

#include <QString>

#include <functional>

class QWidget;

namespace kx5n {

// The filter text "Data File(*.dat)|*.dat" in Qt's form, and the default extension.
inline constexpr const char* kDataFileFilter = "Data File(*.dat)";
inline constexpr const char* kDataFileSuffix = "dat";

// Empty result when the user cancels. The save dialog adds the default suffix to a name that
// has none and does not ask about overwriting (the caller asks).
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir);
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir);
// The same for another kind of file: filter in Qt's form ("PDF File(*.pdf)"), suffix without
// the dot.
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter, const QString& suffix);
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter, const QString& suffix);

// A test double: save is true for the save dialog. An empty function restores the real dialogs.
using FileDialogHandler =
    std::function<QString(bool save, const QString& caption, const QString& dir)>;
void SetFileDialogHandler(FileDialogHandler handler);

} // namespace kx5n
