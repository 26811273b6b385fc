/*
 * Lays out and paints the printed report. LayoutReport turns the rows into pages of placed bands,
 * each with its top in millimetres below the printable area's top. RenderReport sets the portrait
 * Letter layout and picks page numbers with PagesToPaint. It paints each chosen page with
 * PaintPage, which draws the header from the first title, then that page's bands, then the page
 * number. Layout and painting share the band heights and kPageFooterTop, so the bands the layout
 * places end above the footer the painter draws. ReportPdf runs the same renderer into a PDF
 * writer with every page once.
 */
#include "ReportRenderer.h"

#include "ReportPainting.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace kx5n {

using namespace paint;

namespace {

// Every measure below is in millimetres, as the layout is drawn.
constexpr double kPageHeight = 279.4; // US Letter
constexpr double kMarginLeft = 10.0;
constexpr double kMarginTop = 2.0;
constexpr double kMarginRight = 10.0;
constexpr double kMarginBottom = 10.0;
// 279.4 - 2 - 10 = 267.4 mm; the footer's top, 261.4 mm, is derived from it.
constexpr double kBodyHeight = kPageHeight - kMarginTop - kMarginBottom;

// On every page the bands start 37 mm down, below this header.
constexpr double kPageHeaderHeight = 37.0;
constexpr double kGroupHeaderHeight = 7.0;
constexpr double kDataHeight = 7.0;
constexpr double kPageFooterHeight = 6.0;
// The page footer sits at the foot of the printable area; bands end above it.
constexpr double kPageFooterTop = kBodyHeight - kPageFooterHeight;
// Sums of tenths of millimetres are not exact in binary.
constexpr double kFitTolerance = 1e-6;

// Page header.
constexpr Cell kTitleCell{0.0, 0.0, 195.0, 11.0};
// Date and time sit side by side under the title, right- and left-aligned toward each other.
constexpr Cell kDateCell{134.0, 11.0, 30.0, 5.0};
constexpr Cell kTimeCell{165.0, 11.0, 25.0, 5.0};
constexpr double kUpperRuleTop = 16.0;
constexpr double kUpperRuleLength = 195.0;
constexpr double kLowerRuleTop = 36.0;
constexpr double kLowerRuleLength = 196.0;
// Tops of the model, band and serial lines, 5 mm apart between the two rules at 16 and 36 mm.
constexpr double kTitleLineTops[] = {18.0, 23.0, 28.0};
constexpr double kTitleLineHeight = 5.0;
constexpr double kTitleCaptionX = 0.0;
constexpr double kTitleCaptionWidth = 66.0;
constexpr double kTitleValueX = 67.0;
constexpr double kTitleValueWidth = 113.0;
// Group header.
constexpr Cell kGroupNameCell{0.0, 1.0, 51.0, 5.0};
// Data band: the four cells fill the band's height.
constexpr Cell kAFieldCell{5.0, 0.0, 44.0, kDataHeight};
// Each value cell starts where its field cell ends; together the four cells span 5 to 195 mm
// across.
constexpr Cell kAValueCell{49.0, 0.0, 43.0, kDataHeight};
constexpr Cell kBFieldCell{94.0, 0.0, 48.0, kDataHeight};
constexpr Cell kBValueCell{143.0, 0.0, 52.0, kDataHeight};
// Page footer.
constexpr Cell kPageNumberCell{80.0, 1.0, 20.0, 5.0};

// Draws the same header on every page: the title, the print date and time, and the three captioned
// title lines between two rules.
void PaintPageHeader(PagePainter& page, const TReportTitle& title, const QDateTime& printed) {
    const Fonts& f = page.Font();
    page.Text(kTitleCell, 0.0, f.Title, Qt::AlignCenter, title.Title);
    page.Text(kDateCell, 0.0, f.Text, Qt::AlignRight | Qt::AlignTop,
              printed.toString(QStringLiteral("yyyy/MM/dd")));
    page.Text(kTimeCell, 0.0, f.Text, Qt::AlignLeft | Qt::AlignTop, ClockText(printed.time()));
    page.Rule(kUpperRuleTop, kUpperRuleLength);
    // Pairs the caption and value of each title line, so that one loop paints all three lines.
    const std::pair<const QString&, const QString&> lines[] = {
        {title.AField, title.AValue}, {title.BField, title.BValue}, {title.CField, title.CValue}};
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const double top = kTitleLineTops[i];
        page.Text({kTitleCaptionX, top, kTitleCaptionWidth, kTitleLineHeight}, 0.0, f.Bold,
                  Qt::AlignRight | Qt::AlignTop, lines[i].first);
        page.Text({kTitleValueX, top, kTitleValueWidth, kTitleLineHeight}, 0.0, f.Bold,
                  Qt::AlignLeft | Qt::AlignTop, lines[i].second);
    }
    page.Rule(kLowerRuleTop, kLowerRuleLength);
}

// A group header shows only its row's group heading. A data band shows up to four texts, and an
// empty text draws nothing.
void PaintBand(PagePainter& page, const TPlacedBand& band, const TReportRow& row) {
    const Fonts& f = page.Font();
    if (band.Kind == TBandKind::GroupHeader) {
        page.Text(kGroupNameCell, band.Top, f.Bold, Qt::AlignLeft | Qt::AlignTop, row.TypeName);
        return;
    }
    constexpr int left = Qt::AlignLeft | Qt::AlignVCenter;
    page.Text(kAFieldCell, band.Top, f.Text, left, row.AField);
    // The value stands two blanks in from its cell's edge.
    if (!row.AValue.isEmpty())
        page.Text(kAValueCell, band.Top, f.Text, left, QStringLiteral("  ") + row.AValue);
    page.Text(kBFieldCell, band.Top, f.Text, left, row.BField);
    page.Text(kBValueCell, band.Top, f.Text, left, row.BValue);
}

// Each placed band names its row by index into tables.Rows. A report without a title gets a
// default title, whose empty texts draw nothing.
void PaintPage(PagePainter& page, const TReportTables& tables, const TReportPage& bands, int number,
               const QDateTime& printed) {
    PaintPageHeader(page, tables.Titles.value(0), printed);
    for (const TPlacedBand& band : bands)
        PaintBand(page, band, tables.Rows.at(band.Row));
    // The footer holds only the page number, placed at kPageFooterTop plus the cell's 1 mm.
    page.Text(kPageNumberCell, kPageFooterTop, page.Font().Number, Qt::AlignCenter,
              QString::number(number));
}

} // namespace

QPageLayout ReportPageLayout() {
    return {QPageSize(QPageSize::Letter), QPageLayout::Portrait,
            QMarginsF(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom),
            QPageLayout::Millimeter};
}

// Walks the rows once, with top holding the next free position on the last page. It starts with
// one empty page, so a report without rows still has one page.
QList<TReportPage> LayoutReport(const TReportRows& rows) {
    QList<TReportPage> pages(1);
    double top = kPageHeaderHeight;
    // Every new page starts below its 37 mm header.
    const auto newPage = [&] {
        pages.append(TReportPage());
        top = kPageHeaderHeight;
    };
    // need is the height that must fit below top for the band to stay on this page.
    const auto place = [&](TBandKind kind, qsizetype row, double height, double need) {
        // A page breaks only when it already holds a band, so no page stays empty and an oversized
        // band still lands on a fresh page.
        if (top + need > kPageFooterTop + kFitTolerance && !pages.last().isEmpty())
            newPage();
        pages.last().append({kind, row, top});
        top += height;
    };
    // A block taller than a whole page breaks where it must.
    constexpr double kPageRoom = kPageFooterTop - kPageHeaderHeight;
    // The page room is 261.4 - 37 = 224.4 mm, which holds 32 data bands of 7 mm.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TReportRow& row = rows.at(i);
        const bool groupStarts = i == 0 || row.TypeID != rows.at(i - 1).TypeID;
        if (groupStarts) {
            // Every group after the first opens a new page, and its header sits at the top of that
            // page.
            if (i > 0)
                newPage();
            place(TBandKind::GroupHeader, i, kGroupHeaderHeight, kGroupHeaderHeight);
        }
        double need = kDataHeight;
        // Only the first row of a block adds up the rows that join it. A joining row needs just
        // its own 7 mm, because its block was already checked. Example: a channel's number row
        // plus six joined rows needs 49 mm, and at top 220 it moves on because 220 + 49 > 261.4.
        if (groupStarts || !row.JoinsPrevious) {
            for (qsizetype j = i + 1;
                 j < rows.size() && rows.at(j).JoinsPrevious && rows.at(j).TypeID == row.TypeID;
                 ++j)
                need += kDataHeight;
        }
        // A block taller than 224.4 mm falls back to its own row's height and breaks across pages.
        place(TBandKind::Data, i, kDataHeight,
              need <= kPageRoom + kFitTolerance ? need : kDataHeight);
    }
    return pages;
}

QList<int> PagesToPaint(int pageCount, const TPrintChoice& choice) {
    QList<int> chosen;
    // Range entries beyond pageCount are ignored, because only existing page numbers are tested.
    for (int number = 1; number <= pageCount; ++number) {
        if (choice.Ranges.isEmpty() || choice.Ranges.contains(number))
            chosen.append(number);
    }
    // Zero or negative copies count as one.
    const int copies = std::max(choice.Copies, 1);
    QList<int> pages;
    // For 3 pages and 2 copies, collated gives 1,2,3,1,2,3; uncollated gives 1,1,2,2,3,3.
    if (choice.Collate) {
        for (int copy = 0; copy < copies; ++copy)
            pages.append(chosen);
    } else {
        for (const int number : std::as_const(chosen))
            pages.append(QList<int>(copies, number));
    }
    return pages;
}

int RenderReport(const TReportTables& tables, QPagedPaintDevice& device, const QDateTime& printed,
                 const TPrintChoice& choice) {
    // The layout is set before painting begins, so the painter sees these margins.
    device.setPageLayout(ReportPageLayout());
    const QList<TReportPage> pages = LayoutReport(tables.Rows);
    const QList<int> numbers = PagesToPaint(int(pages.size()), choice);
    if (numbers.isEmpty())
        return 0;
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    PagePainter page(painter, ReportFonts());
    int painted = 0;
    for (const int number : numbers) {
        // A new page comes before every page except the first. If the device cannot start one,
        // painting stops and returns the count so far.
        if (painted > 0 && !device.newPage())
            break;
        // number counts from 1, and PagesToPaint yields only numbers from 1 to the layout's page
        // count.
        PaintPage(page, tables, pages.at(number - 1), number, printed);
        ++painted;
    }
    return painted;
}

QByteArray ReportPdf(const TReportTables& tables, const QDateTime& printed) {
    // The file takes the first title's text as its title, and the default choice paints every page
    // once.
    return paint::PdfBytes(tables.Titles.value(0).Title, [&](QPagedPaintDevice& device) {
        RenderReport(tables, device, printed);
    });
}

} // namespace kx5n
