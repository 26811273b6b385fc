#pragma once
// The open and save dialogs behind one seam that tests replace.

#include <QString>

#include <functional>

class QWidget;

namespace kx5n {

// The default extension of data files.
inline constexpr const char* kDataFileSuffix = "dat";

// A dialog's filter in Qt's form: the kind of file named in the current language (one of the
// message table's Filter texts) and its pattern, "Data File(*.dat)".
QString FileFilter(const QString& kind, const QString& suffix);

// How the open dialog lists a folder: as usual, or every name whole in a detail list, the
// names that begin with a date and time (backups) newest first.
enum class FileListing { Usual, NewestFirst };

// Empty result when the user cancels. The save dialog adds the default suffix to a name that
// has none and does not ask about overwriting (the caller asks).
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                        FileListing listing = FileListing::Usual);
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir);
// The same for another kind of file: filter in Qt's form (from FileFilter), suffix without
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
