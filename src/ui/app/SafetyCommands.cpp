// Compare With File and Open Backup.
#include "MainWindow.h"

#include "Backups.h"
#include "CompareDialog.h"
#include "ConfigDiff.h"
#include "DataFile.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "MacType.h"
#include "ProgramSettings.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QDir>
#include <QFileInfo>

namespace kx5n {

void MainWindow::CompareWithFile() {
    const QString dir = document_->FileName().isEmpty()
                            ? QString()
                            : QFileInfo(document_->FileName()).absolutePath();
    const QString path = GetOpenFileName(Context(), this, QString(), dir);
    if (path.isEmpty())
        return;
    // The file is loaded beside the configuration, which stays exactly as it is.
    TALL other;
    try {
        if (ReadDataFile(other, path, Messages()) == ReadResult::UnknownModel) {
            ShowMessageBox(services_, Messages().Confirmation, Messages().ModError, kMsgInfo);
            return;
        }
    } catch (const Error& e) {
        ShowErrorBox(services_, e.message());
        return;
    }
    // As a save would write it: the identity block of the image may lag behind the model.
    TALL current = Config();
    WriteIdentity(current);
    const auto differences = CompareConfigurations(current, other, LanguageWording(catalogue_));
    CompareDialog dialog(Context(), path, DifferenceLines(differences), this);
    RunModal(dialog);
}

void MainWindow::OpenBackup() {
    const QString folder = BackupFolder();
    // The dialog opens there even before the first backup has been saved.
    QDir().mkpath(folder);
    // Backups differ only in their date, time and serial number: every name whole, newest first.
    OpenFileIn(folder, FileListing::NewestFirst);
}

} // namespace kx5n
