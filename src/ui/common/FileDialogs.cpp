#include "FileDialogs.h"

#include <QFileDialog>

#include <utility>

namespace kx5n {

namespace {

FileDialogHandler& Handler() {
    static FileDialogHandler handler;
    return handler;
}

QString RunDialog(QWidget* parent, const QString& caption, const QString& dir, bool save,
                  const QString& filter = QString::fromLatin1(kDataFileFilter),
                  const QString& suffix = QString::fromLatin1(kDataFileSuffix)) {
    if (Handler())
        return Handler()(save, caption, dir);

    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setDefaultSuffix(suffix);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The file commands ask "The File is exists,replace it?" themselves, in the
        // program's language; a second question from the dialog would ask twice.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir) {
    return RunDialog(parent, caption, dir, false);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir) {
    return RunDialog(parent, caption, dir, true);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter, const QString& suffix) {
    return RunDialog(parent, caption, dir, true, filter, suffix);
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter, const QString& suffix) {
    return RunDialog(parent, caption, dir, false, filter, suffix);
}

void SetFileDialogHandler(FileDialogHandler handler) {
    Handler() = std::move(handler);
}

} // namespace kx5n
