// Import CSV and Export CSV: the channels as the CSV that radio programming tools exchange.
#include "MainWindow.h"

#include "ChannelCsv.h"
#include "CsvImport.h"
#include "CsvImportDialog.h"
#include "CsvReportDialog.h"
#include "Errors.h"
#include "InputFile.h"
#include "LanguageCatalogue.h"
#include "MacType.h"
#include "ProgramSettings.h"
#include "SafeSave.h"
#include "common/ConfigDocument.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QAction>
#include <QFileInfo>

namespace kx5n {

namespace {

const QString kCsvSuffix = QStringLiteral("csv");

// A named pipe or a device would stall the window; a file above the limit is no channel CSV.
QByteArray ReadCsvFile(const QString& path, const TLanguage& messages) {
    return ReadInputFile(
        path, TInputRules{QStringLiteral("CSV file"), InputKinds::FileOnly, kMaxCsvFileSize},
        messages);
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

void MainWindow::ImportCsv() {
    const QString dir = document_->FileName().isEmpty()
                            ? QString()
                            : QFileInfo(document_->FileName()).absolutePath();
    const QString path = GetOpenFileName(Context(), this, QString(), dir,
                                         FileFilter(Messages().FilterCsv, kCsvSuffix), kCsvSuffix);
    if (path.isEmpty())
        return;
    ImportCsvFile(path);
}

void MainWindow::ImportCsvFile(const QString& path) {
    // A file that is no channel CSV ends the command with its reason, before any question.
    const TCsvTable table = ParseChannelCsv(ReadCsvFile(path, Messages()), Messages());

    CsvImportDialog choice(Context(), this);
    choice.SetLocationAvailable(HasLocationColumn(table));
    if (RunModal(choice) != QDialog::Accepted)
        return;
    TCsvImportOptions options;
    options.RenumberFrom = choice.RenumberFrom();
    options.ClearOthers = ConfirmRisky(Context(), Messages().CsvClearOthers);

    TCsvImportResult result;
    bool imported = false;
    document_->Edit(StepLabel(this, "nImportCsv"), [&] {
        result = ImportChannelCsv(Config(), table, options, Messages());
        imported = true;
    });
    if (!imported)
        return;

    QStringList lines{Messages().CsvImported.arg(QString::number(result.Written.size()),
                                                 QFileInfo(path).fileName())};
    if (!result.Cleared.isEmpty())
        lines << Messages().CsvCleared.arg(ChannelRanges(result.Cleared));
    lines << table.Notes << result.Lines;
    CsvReportDialog report(Context(), this);
    report.SetLines(lines);
    RunModal(report);
}

void MainWindow::ExportCsv() {
    const QString dir = document_->FileName().isEmpty()
                            ? QString()
                            : QFileInfo(document_->FileName()).absolutePath();
    const QString path = GetSaveFileName(Context(), this, QString(), dir,
                                         FileFilter(Messages().FilterCsv, kCsvSuffix), kCsvSuffix);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !ConfirmRisky(Context(), Messages().FileExists))
        return;
    SaveFileBytes(path, ExportChannelCsv(Config()), QStringLiteral("CSV file"));
}

} // namespace kx5n
