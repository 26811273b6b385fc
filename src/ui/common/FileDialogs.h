#pragma once
// The open and save dialogs, through the services handed in, which tests replace.

#include <QString>

class QWidget;

namespace kx5n {

struct TUiContext;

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
QString GetOpenFileName(const TUiContext& context, QWidget* parent, const QString& caption,
                        const QString& dir, FileListing listing = FileListing::Usual);
QString GetSaveFileName(const TUiContext& context, QWidget* parent, const QString& caption,
                        const QString& dir);
// The same for another kind of file: filter in Qt's form (from FileFilter), suffix without
// the dot.
QString GetSaveFileName(const TUiContext& context, QWidget* parent, const QString& caption,
                        const QString& dir, const QString& filter, const QString& suffix);
QString GetOpenFileName(const TUiContext& context, QWidget* parent, const QString& caption,
                        const QString& dir, const QString& filter, const QString& suffix);

} // namespace kx5n
