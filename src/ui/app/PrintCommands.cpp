// Print and Print Preview: the report of the configuration; Print Channel List.
#include "MainWindow.h"

#include "ChannelList.h"
#include "Errors.h"
#include "LanguageCatalogue.h"
#include "MacType.h"
#include "ProgramSettings.h"
#include "ReportRenderer.h"
#include "ReportSections.h"
#include "SafeSave.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

#include <functional>

namespace kx5n {

namespace {

const QString kPdfSuffix = QStringLiteral("pdf");
constexpr double kFullSize = 1.0;

// The copies a printer leaves to the program: a print system that makes its own copies is
// given one.
TPrintChoice ChoiceOf(QPrinter& printer) {
    TPrintChoice choice;
    choice.Ranges = printer.pageRanges();
    if (!printer.supportsMultipleCopies()) {
        choice.Copies = printer.copyCount();
        choice.Collate = printer.collateCopies();
    }
    return choice;
}

// The preview opens with the pages at their printed size. Going through the zoom list keeps
// the dialog's own fit buttons and zoom field in step with the view.
void ShowFullSize(QPrintPreviewDialog& dialog) {
    if (auto* zoom = dialog.findChild<QComboBox*>()) {
        for (int i = 0; i < zoom->count(); ++i) {
            if (zoom->itemText(i).startsWith(QLatin1String("100")))
                zoom->setCurrentIndex(i);
        }
    }
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(kFullSize);
    }
}

// Saves pdf's bytes as a PDF file the user names; an existing file is replaced only after the
// user agrees.
void ExportPdf(const TUiContext& context, QWidget* parent, const QString& caption,
               const QString& dir, const std::function<QByteArray()>& pdf) {
    const TLanguage& messages = context.Catalogue.Messages();
    const QString path = GetSaveFileName(context, parent, caption, dir,
                                         FileFilter(messages.FilterPdf, kPdfSuffix), kPdfSuffix);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !ConfirmRisky(context, messages.FileExists))
        return;
    try {
        SaveFileBytes(path, pdf(), QStringLiteral("PDF file"));
    } catch (const Error& e) {
        ShowErrorBox(context.Services, e.message());
    }
}

// What a preview shows and exports: the pages, painted on any device, and the same as a PDF file.
struct PrintJob {
    QPageLayout Layout;
    std::function<void(QPagedPaintDevice&, const TPrintChoice&)> Render;
    std::function<QByteArray()> Pdf;
};

// The preview of job, at full size, with Export PDF on its toolbar, run by run; the export's
// save dialog opens in dir.
void Preview(const TUiContext& context, QWidget* parent, const PrintJob& job, const QString& dir) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(job.Layout);
    printer.setDocName(ProductName());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("fPreview"));
    auto* exportPdf = new QAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                  QStringLiteral("Export PDF"), &dialog);
    exportPdf->setObjectName(QStringLiteral("nExportPdf"));
    exportPdf->setToolTip(QStringLiteral("Save the report as a PDF file"));
    exportPdf->setStatusTip(exportPdf->toolTip());
    if (auto* tools = dialog.findChild<QToolBar*>()) {
        tools->addSeparator();
        tools->addAction(exportPdf);
    }
    TranslateIfChosen(&dialog, context.Settings, context.Catalogue, false);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* target) { job.Render(*target, ChoiceOf(*target)); });
    QObject::connect(exportPdf, &QAction::triggered, &dialog,
                     [&context, &dialog, exportPdf, dir, &job] {
                         ExportPdf(context, &dialog, exportPdf->text(), dir, job.Pdf);
                     });
    ShowFullSize(dialog);
    context.Services.Run(dialog);
}

} // namespace

QString MainWindow::FileFolder() const {
    return document_->FileName().isEmpty() ? QString()
                                           : QFileInfo(document_->FileName()).absolutePath();
}

void MainWindow::PrintReport(bool preview) {
    report_ = GatherReport(Config(), catalogue_);
    // One moment for the whole report, so that the preview and a print made from it agree.
    const QDateTime printed = services_.Now();
    PrintJob job;
    job.Layout = ReportPageLayout();
    job.Render = [this, &printed](QPagedPaintDevice& device, const TPrintChoice& choice) {
        RenderReport(report_, device, printed, choice);
    };
    job.Pdf = [this, &printed] { return ReportPdf(report_, printed); };
    if (preview) {
        Preview(Context(), this, job, FileFolder());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(job.Layout);
    printer.setDocName(ProductName());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("fPrint"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, int(LayoutReport(report_.Rows).size()));
    if (RunModal(dialog) == QDialog::Accepted)
        job.Render(printer, ChoiceOf(printer));
}

void MainWindow::PrintChannelList() {
    const TChannelList list = ChannelListOf(Config(), catalogue_);
    const QDateTime printed = services_.Now();
    PrintJob job;
    job.Layout = ChannelListPageLayout();
    job.Render = [&list, &printed](QPagedPaintDevice& device, const TPrintChoice& choice) {
        RenderChannelList(list, device, printed, choice);
    };
    job.Pdf = [&list, &printed] { return ChannelListPdf(list, printed); };
    Preview(Context(), this, job, FileFolder());
}

} // namespace kx5n
