// The File menu's New, Open, Save and Save As, and the save question before the configuration
// is replaced or the program ends.
#include "MainWindow.h"

#include "DataFile.h"
#include "Errors.h"
#include "FileLock.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "MacType.h"
#include "ProgramSettings.h"
#include "common/ConfigDocument.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QFileInfo>

namespace kx5n {

namespace {
// How long Save waits for the command-line tool to finish an edit of the same file. An edit
// holds the lock for milliseconds; the window must not freeze behind a program that keeps it.
constexpr std::chrono::seconds kSaveLockWait{2};
} // namespace

bool MainWindow::QuerySave() {
    if (!document_->Modified())
        return true;
    if (ShowMessageBox(services_, Messages().Confirmation, Messages().SaveProgram, kMsgQuestion) !=
        kMsgYes)
        return true;
    // Yes promised the changes a file: a cancelled dialog or a failed write keeps them.
    return SaveFile();
}

void MainWindow::NewFile() {
    if (!QuerySave())
        return;
    ReplaceWithBlank();
}

void MainWindow::ReplaceWithBlank() {
    NewImage(Config(), services_.Now());
    document_->SetFileName({});
    document_->Replaced();
}

void MainWindow::OpenFile() {
    OpenFileIn(document_->FileName().isEmpty() ? QString()
                                               : QFileInfo(document_->FileName()).absolutePath());
}

void MainWindow::OpenFileIn(const QString& dir, FileListing listing) {
    if (!QuerySave())
        return;
    const QString path = GetOpenFileName(Context(), this, QString(), dir, listing);
    if (path.isEmpty())
        return;
    OpenDataFile(path);
}

bool MainWindow::OpenDataFile(const QString& path) {
    const QString previous = document_->FileName();
    document_->SetFileName(path);
    try {
        if (ReadDataFile(Config(), path, Messages()) == ReadResult::UnknownModel) {
            document_->SetFileName({});
            ShowMessageBox(services_, Messages().Confirmation, Messages().ModError, kMsgInfo);
            UpdateStatus();
            return false;
        }
        document_->Replaced();
    } catch (const Error& e) {
        // The configuration is still the one of the previous file: keeping the unreadable
        // file's name would let the next Save overwrite that file without a question.
        document_->SetFileName(previous);
        UpdateStatus();
        ShowErrorBox(services_, e.message());
        return false;
    }
    UpdateStatus();
    AddRecent(path);
    return true;
}

bool MainWindow::WriteFileOrReport(const QString& path) {
    try {
        {
            // Not replaced under an in-place edit of the command-line tool, which would lose it.
            const FileLock lock(path, kSaveLockWait, QStringLiteral("data file"));
            WriteDataFile(Config(), path, services_.Now());
        }
        // The document takes a name only with the file written under it: otherwise the next
        // Save would go to a file that does not hold the configuration.
        document_->SetFileName(path);
        document_->MarkSaved();
        AddRecent(document_->FileName());
        return true;
    } catch (const Error& e) {
        UpdateStatus();
        ShowErrorBox(services_, e.message());
        return false;
    }
}

bool MainWindow::SaveFile() {
    const bool written =
        document_->FileName().isEmpty() ? SaveFileAs() : WriteFileOrReport(document_->FileName());
    UpdateStatus();
    return written;
}

bool MainWindow::SaveFileAs() {
    // A cancelled dialog or No to replacing leaves the name, the saved state and the caption as
    // they were: the user changed their mind, not the document.
    const QString path = GetSaveFileName(Context(), this, QString(), QString());
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path) && !ConfirmRisky(Context(), Messages().FileExists))
        return false;
    const bool written = WriteFileOrReport(path);
    UpdateStatus();
    return written;
}

} // namespace kx5n
