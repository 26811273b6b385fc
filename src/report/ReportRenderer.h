#pragma once
// The printed report of a configuration: its banded layout on US Letter paper, and the painter
// that draws it in millimetres on any paged device (a printer, the preview, a PDF writer). It
// knows only the report's two tables, no window.

#include "ReportRow.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QPageRanges>

class QPagedPaintDevice;

namespace kx5n {

enum class TBandKind {
    GroupHeader, // the heading of a run of rows with equal TypeID
    Data,        // one row
};

// One band placed on a page: what it shows and its top edge in millimetres below the top of the
// page's printable area (the page header starts at 0).
struct TPlacedBand {
    TBandKind Kind = TBandKind::Data;
    qsizetype Row = 0; // the row of Rows it shows; a group header shows its group's first row
    double Top = 0;
};

using TReportPage = QList<TPlacedBand>;

// US Letter, portrait, margins left 10, right 10, top 2, bottom 10 mm.
QPageLayout ReportPageLayout();

// Places the bands of rows on pages: one group header per run of equal TypeID, every group after
// the first on a new page, one data band per row, each band on the next page when it does not
// fit above the page footer. A row and the rows after it that join it (JoinsPrevious) go to the
// next page together unless they would not fit on any page. Every page carries the page header and
// footer besides; a report without rows is one page.
QList<TReportPage> LayoutReport(const TReportRows& rows);

// Which pages to paint and how often: the pages ranges holds (counted from 1; every page when it
// is empty), copies times. Collated copies repeat the whole run; otherwise each page is repeated
// before the next. For a device that does not make its own copies.
struct TPrintChoice {
    QPageRanges Ranges;
    int Copies = 1;
    bool Collate = true;
};

// The page numbers to paint, in order, for a report of pageCount pages.
QList<int> PagesToPaint(int pageCount, const TPrintChoice& choice);

// Gives device the report's page layout and paints the pages choice asks for. printed is the
// date and time the page header shows. Returns the number of pages painted; 0 also when painting
// on device could not begin.
int RenderReport(const TReportTables& tables, QPagedPaintDevice& device, const QDateTime& printed,
                 const TPrintChoice& choice = {});

// The whole report as the bytes of a PDF file.
QByteArray ReportPdf(const TReportTables& tables, const QDateTime& printed);

} // namespace kx5n
