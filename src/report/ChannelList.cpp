/*
 * Builds and prints the channel list. ChannelListOf copies the configuration into a TChannelList
 * of plain strings: the title, the identity pairs, the column captions, and one line per channel
 * in use, each line read from ChannelRow in kColumns order. RenderChannelList sets the landscape
 * Letter layout and asks PagesToPaint which page numbers to draw. It then calls PaintSheet once
 * per number, with the index of the first line that page shows. ChannelLinesPerPage gives both the
 * page count and each sheet's slice, so the two agree. ChannelListPdf runs the same renderer into
 * a PDF writer with every page once.
 */
#include "ChannelList.h"

#include "ChannelRows.h"
#include "FormTexts.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "MacType.h"
#include "RadioInfo.h"
#include "ReportPainting.h"
#include "ReportSections.h"
#include "TALL.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>

namespace kx5n {

using namespace paint;

namespace {

// The list's own texts, in the language files' section of that name.
const QString kListSection = QStringLiteral("fChannelList");
// Given to Title as the default; the result follows the product name and a blank.
const QString kListTitle = QStringLiteral("Channel List");

// Every measure below is in millimetres. US Letter, landscape.
constexpr double kPageWidth = 279.4;
constexpr double kSheetPageHeight = 215.9;
constexpr double kMarginSide = 10.0;
constexpr double kMarginTopBottom = 8.0;
constexpr double kBodyWidth = kPageWidth - 2 * kMarginSide;
// 215.9 - 16 = 199.9 mm of printable height; the footer and the line area are measured down from
// its top.
constexpr double kSheetBodyHeight = kSheetPageHeight - 2 * kMarginTopBottom;

// Header: the title and the print moment, the identity line, a rule, the column captions and a
// rule under them.
constexpr Cell kSheetTitleCell{0.0, 0.0, 180.0, 8.0};
// Takes the rest of the body width, 259.4 - 180 = 79.4 mm, and is right-aligned so the date and
// time end at the right margin.
constexpr Cell kPrintedCell{180.0, 0.0, kBodyWidth - 180.0, 8.0};
constexpr double kIdentityTop = 8.5;
constexpr double kIdentityHeight = 5.0;
// Left edges of at most three identity pairs; any pair after the third is not printed.
constexpr double kIdentityX[] = {0.0, 80.0, 170.0};
constexpr double kIdentityWidth = 88.0;
constexpr double kSheetUpperRuleTop = 14.5;
constexpr double kCaptionTop = 15.0;
constexpr double kCaptionHeight = 4.5;
constexpr double kSheetLowerRuleTop = 20.0;
// The lines: small enough that a full radio takes two pages.
constexpr double kLinesTop = 20.5;
// Each line's band is one pitch tall, so line k of a page starts at 20.5 + 3.2 k mm; the third
// line (k = 2) starts at 26.9 mm.
constexpr double kLinePitch = 3.2;
constexpr double kListPixels = 10.0;
constexpr double kIdentityPixels = 12.0;
// Footer: the page number and the page count.
constexpr double kFooterHeight = 5.0;
// 199.9 - 5 = 194.9 mm, measured from the printable area's top.
constexpr double kFooterTop = kSheetBodyHeight - kFooterHeight;
constexpr Cell kSheetPageNumberCell{kBodyWidth / 2 - 15.0, kFooterTop, 30.0, kFooterHeight};
// The lines end half a millimetre above the footer, at 194.4 mm.
constexpr double kLinesBottom = kFooterTop - 0.5;
// Absorbs binary rounding in the lines-per-page division, so an exact fit is not truncated to one
// line fewer.
constexpr double kSheetFitTolerance = 1e-6;

// One printed column: the channel grid column that feeds it, plus its left edge and width in
// millimetres and its alignment.
struct Column {
    int Grid; // the channel grid's column
    double X;
    double Width;
    Qt::Alignment Align;
};
// Numbers and frequencies right-aligned, so their digits stand under each other.
constexpr std::array<Column, 9> kColumns = {{
    {kColNumber, 0.0, 10.0, Qt::AlignRight},
    {kColName, 14.0, 24.0, Qt::AlignLeft},
    {kColRxFreq, 40.0, 30.0, Qt::AlignRight},
    {kColTxFreq, 74.0, 30.0, Qt::AlignRight},
    {kColRxTone, 108.0, 28.0, Qt::AlignRight},
    {kColTxTone, 140.0, 28.0, Qt::AlignRight},
    {kColPower, 176.0, 26.0, Qt::AlignLeft},
    {kColWidth, 204.0, 24.0, Qt::AlignLeft},
    {kColScan, 230.0, 24.0, Qt::AlignLeft},
}};

// Paints one page: the header, the captions, at most ChannelLinesPerPage lines starting at index
// first, and the footer. number is the printed page number and count the total, and first must be
// (number - 1) times the lines per page, as RenderChannelList passes it.
void PaintSheet(PagePainter& page, const TChannelList& list, qsizetype first, int number, int count,
                const QDateTime& printed) {
    const Fonts& f = page.Font();
    page.Text(kSheetTitleCell, 0.0, f.Title, Qt::AlignLeft | Qt::AlignVCenter, list.Title);
    page.Text(kPrintedCell, 0.0, f.Text, Qt::AlignRight | Qt::AlignVCenter,
              printed.toString(QStringLiteral("yyyy/MM/dd ")) + ClockText(printed.time()));
    const QFont identity = ReportFont(f.Text.family(), kIdentityPixels, false);
    // Stops at whichever runs out first, the identity pairs or the three positions.
    for (qsizetype i = 0; i < list.Identity.size() && i < qsizetype(std::size(kIdentityX)); ++i) {
        const QStringList& pair = list.Identity.at(i);
        // Caption and value are joined by two blanks, and trimming drops the blanks when either
        // side is empty.
        page.Text({kIdentityX[i], kIdentityTop, kIdentityWidth, kIdentityHeight}, 0.0, identity,
                  Qt::AlignLeft | Qt::AlignVCenter,
                  (pair.value(0) + QStringLiteral("  ") + pair.value(1)).trimmed());
    }
    page.Rule(kSheetUpperRuleTop, kBodyWidth);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const Column& column = kColumns.at(c);
        // A caption missing from the list gives an empty string, and Text draws nothing for it.
        page.Text({column.X, kCaptionTop, column.Width, kCaptionHeight}, 0.0, f.Bold,
                  int(column.Align | Qt::AlignVCenter), list.Captions.value(qsizetype(c)));
    }
    page.Rule(kSheetLowerRuleTop, kBodyWidth);
    // The last page may be short: with 100 lines at 54 a page, page 2 paints indices 54 to 99.
    const qsizetype last = std::min(list.Lines.size(), first + ChannelLinesPerPage());
    for (qsizetype i = first; i < last; ++i) {
        // The cell's Y is 0, so the band top alone places each line.
        const double top = kLinesTop + double(i - first) * kLinePitch;
        const QStringList& line = list.Lines.at(i);
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            const Column& column = kColumns.at(c);
            page.Text({column.X, 0.0, column.Width, kLinePitch}, top, f.Text,
                      int(column.Align | Qt::AlignVCenter), line.value(qsizetype(c)));
        }
    }
    // Shows for example "2/2"; count is the list's total page count, not the number of pages
    // chosen for printing.
    page.Text(kSheetPageNumberCell, 0.0, f.Number, Qt::AlignCenter,
              QStringLiteral("%1/%2").arg(number).arg(count));
}

} // namespace

// The grid column numbers in kColumns order, which is also the order of Captions and of each
// line's fields.
QList<int> ChannelListColumns() {
    QList<int> columns;
    for (const Column& c : kColumns)
        columns << c.Grid;
    return columns;
}

// Copies every text it needs, so painting uses neither the configuration nor the language
// afterwards.
TChannelList ChannelListOf(TALL& all, const LanguageCatalogue& language) {
    TChannelList list;
    list.Title = ProductName() + QLatin1Char(' ') + language.Texts(kListSection).Title(kListTitle);
    const TFormTexts info = language.Texts(QStringLiteral("fInfoMsg"));
    const auto caption = [&info](InfoField field) {
        const TInfoCaption& c = InfoCaptions().at(std::size_t(field));
        return info.Caption(c.Label, c.Caption);
    };
    // Captions come from the information window's texts. The serial text is trimmed because
    // PaintSheet joins it to its caption.
    list.Identity = {{caption(InfoModel), all.ModelName},
                     {caption(InfoBand), all.BandText},
                     {caption(InfoSerial), SerialFieldText(all).trimmed()}};
    const TGridTexts grid = GridTexts(language.Texts(QStringLiteral("fChInfo")));
    for (const Column& c : kColumns)
        list.Captions << grid.Captions.at(std::size_t(c.Grid));
    // Clamped, so a negative count gives no lines and a count above kMemoryChannels stops at the
    // last memory channel.
    const int count = std::clamp(all.ChannelCount, 0, kMemoryChannels);
    for (int n = 1; n <= count; ++n) {
        const std::optional<TGridRow> row = ChannelRow(all, n, grid.Lists);
        // A channel with no row, or with no shown receive frequency, counts as unused and gets no
        // line.
        if (!row || row->at(kColRxFreq).Shown.isEmpty())
            continue;
        QStringList line;
        for (const Column& c : kColumns)
            line << row->at(std::size_t(c.Grid)).Shown;
        list.Lines << line;
    }
    return list;
}

QPageLayout ChannelListPageLayout() {
    return {QPageSize(QPageSize::Letter), QPageLayout::Landscape,
            QMarginsF(kMarginSide, kMarginTopBottom, kMarginSide, kMarginTopBottom),
            QPageLayout::Millimeter};
}

int ChannelLinesPerPage() {
    // (194.4 - 20.5) / 3.2 = 54.34, truncated to 54 lines a page.
    return int((kLinesBottom - kLinesTop) / kLinePitch + kSheetFitTolerance);
}

int ChannelListPageCount(const TChannelList& list) {
    const qsizetype perPage = ChannelLinesPerPage();
    // Ceiling division with at least one page: 0 lines give 1 page, 54 give 1, and 55 give 2.
    return int(std::max<qsizetype>(1, (list.Lines.size() + perPage - 1) / perPage));
}

int RenderChannelList(const TChannelList& list, QPagedPaintDevice& device, const QDateTime& printed,
                      const TPrintChoice& choice) {
    // The layout is set before the painter begins, so painting sees landscape Letter with these
    // margins.
    device.setPageLayout(ChannelListPageLayout());
    const int count = ChannelListPageCount(list);
    // The list may repeat numbers for copies. It is empty when the ranges name no existing page,
    // and then nothing is painted.
    const QList<int> numbers = PagesToPaint(count, choice);
    if (numbers.isEmpty())
        return 0;
    QPainter painter;
    // A device that cannot be painted on yields 0 pages.
    if (!painter.begin(&device))
        return 0;
    PagePainter page(painter, ReportFonts(kListPixels));
    int painted = 0;
    for (const int number : numbers) {
        // A new page comes before every page except the first. If the device cannot start one,
        // painting stops and returns the count so far.
        if (painted > 0 && !device.newPage())
            break;
        // Page n starts at line (n - 1) × 54, so page 2 starts at index 54.
        PaintSheet(page, list, qsizetype(number - 1) * ChannelLinesPerPage(), number, count,
                   printed);
        ++painted;
    }
    return painted;
}

QByteArray ChannelListPdf(const TChannelList& list, const QDateTime& printed) {
    // The default choice paints every page once, collated.
    return PdfBytes(list.Title,
                    [&](QPagedPaintDevice& device) { RenderChannelList(list, device, printed); });
}

} // namespace kx5n
