// Import CSV and Export CSV: the channels as the CSV that radio programming tools exchange.
#include "TfMainFrm.h"

#include "ChannelCsv.h"
#include "CsvImport.h"
#include "Errors.h"
#include "Globals.h"
#include "InputFile.h"
#include "SafeSave.h"
#include "TfCsvImport.h"
#include "TfCsvReport.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"

#include <QAction>
#include <QFileInfo>

namespace kx5n {

namespace {

const QString kCsvSuffix = QStringLiteral("csv");

// A named pipe or a device would stall the window; a file above the limit is no channel CSV.
QByteArray ReadCsvFile(const QString& path) {
    return ReadInputFile(
        path, TInputRules{QStringLiteral("CSV file"), InputKinds::FileOnly, kMaxCsvFileSize},
        gLanguage);
}

// The name of an undo step: the menu item's caption, as the language file gives it.
QString StepLabel(const QWidget* window, const char* item) {
    const auto* action = window->findChild<QAction*>(QLatin1String(item));
    QString label = action ? action->text() : QString();
    label.remove(QLatin1Char('&'));
    label.remove(QStringLiteral("..."));
    return label.trimmed();
}

} // namespace

void TfMainFrm::ImportCsv() {
    const QString dir = FileName.isEmpty() ? QString() : QFileInfo(FileName).absolutePath();
    const QString path = GetOpenFileName(this, QString(), dir,
                                         FileFilter(gLanguage.FilterCsv, kCsvSuffix), kCsvSuffix);
    if (path.isEmpty())
        return;
    // A file that is no channel CSV ends the command with its reason, before any question.
    const TCsvTable table = ParseChannelCsv(ReadCsvFile(path), gLanguage);

    TfCsvImport choice(this);
    choice.SetLocationAvailable(HasLocationColumn(table));
    if (RunModal(choice) != QDialog::Accepted)
        return;
    TCsvImportOptions options;
    options.RenumberFrom = choice.RenumberFrom();
    options.ClearOthers = ConfirmRisky(gLanguage.CsvClearOthers);

    TCsvImportResult result;
    bool imported = false;
    CommitEdit(StepLabel(this, "nImportCsv"), [&] {
        result = ImportChannelCsv(gAll, table, options, gLanguage);
        imported = true;
    });
    if (!imported)
        return;

    QStringList lines{gLanguage.CsvImported.arg(QString::number(result.Written.size()),
                                                QFileInfo(path).fileName())};
    if (!result.Cleared.isEmpty())
        lines << gLanguage.CsvCleared.arg(ChannelRanges(result.Cleared));
    lines << table.Notes << result.Lines;
    TfCsvReport report(this);
    report.SetLines(lines);
    RunModal(report);
}

void TfMainFrm::ExportCsv() {
    const QString dir = FileName.isEmpty() ? QString() : QFileInfo(FileName).absolutePath();
    const QString path = GetSaveFileName(this, QString(), dir,
                                         FileFilter(gLanguage.FilterCsv, kCsvSuffix), kCsvSuffix);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !ConfirmRisky(gLanguage.FileExists))
        return;
    SaveFileBytes(path, ExportChannelCsv(gAll), QStringLiteral("CSV file"));
}

} // namespace kx5n
