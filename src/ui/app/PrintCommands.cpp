// Print and Print Preview: the report of the configuration.
#include "TfMainFrm.h"

#include "Clock.h"
#include "Errors.h"
#include "Globals.h"
#include "ReportSources.h"
#include "SafeSave.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"
#include "report/ReportRenderer.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace kx5n {

namespace {

const QString kPdfFilter = QStringLiteral("PDF File(*.pdf)");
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

// Saves the report as a PDF file the user names; an existing file is replaced only after the
// user agrees.
void ExportPdf(QWidget* parent, const QString& caption, const QString& dir,
               const TReportTables& tables, const QDateTime& printed) {
    const QString path = GetSaveFileName(parent, caption, dir, kPdfFilter, kPdfSuffix);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !ConfirmRisky(gLanguage.FileExists))
        return;
    try {
        SaveFileBytes(path, ReportPdf(tables, printed), QStringLiteral("PDF file"));
    } catch (const Error& e) {
        ShowErrorBox(e.message());
    }
}

} // namespace

void TfMainFrm::PrintReport(bool preview) {
    GatherReport(report_);
    // One moment for the whole report, so that the preview and a print made from it agree.
    const QDateTime printed = Now();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout());
    printer.setDocName(gAll.ProductName);

    if (!preview) {
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("fPrint"));
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintCollateCopies |
                          QAbstractPrintDialog::PrintShowPageSize);
        dialog.setMinMax(1, int(LayoutReport(report_.Rows).size()));
        if (RunModal(dialog) == QDialog::Accepted)
            RenderReport(report_, printer, printed, ChoiceOf(printer));
        return;
    }

    QPrintPreviewDialog dialog(&printer, this);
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
    TranslateIfChosen(&dialog, false);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this, &printed](QPrinter* target) {
                RenderReport(report_, *target, printed, ChoiceOf(*target));
            });
    const QString dir = FileName.isEmpty() ? QString() : QFileInfo(FileName).absolutePath();
    connect(exportPdf, &QAction::triggered, this, [this, &dialog, exportPdf, dir, &printed] {
        ExportPdf(&dialog, exportPdf->text(), dir, report_, printed);
    });
    ShowFullSize(dialog);
    RunModal(dialog);
}

} // namespace kx5n
