// The report's banded layout on its own: how rows fall onto pages, which pages a print paints,
// and where each cell of the layout stands on a US Letter page of the PDF that is made of it.

#include "PdfText.h"
#include "ReportRenderer.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Runs of rows: (TypeID, number of rows).
using Runs = QList<std::pair<int, int>>;

TReportRows RowsOf(const Runs& runs) {
    TReportRows rows;
    for (const auto& [typeId, count] : runs) {
        for (int i = 0; i < count; ++i)
            rows.append(
                {typeId, QStringLiteral("Group %1").arg(typeId), QString::number(i), {}, {}, {}});
    }
    return rows;
}

constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace

Q_DECLARE_METATYPE(Runs)

class TestReportRenderer : public QObject {
    Q_OBJECT

private slots:
    // A page holds 32 bands of 7 mm between the 37 mm page header and the 6 mm page footer.
    void layout_data() {
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QList<int>>("bandsPerPage");
        QList<int> full{14};
        for (int i = 0; i < 23; ++i)
            full << 32;
        full << 22;
        QTest::newRow("no rows: one page") << Runs{} << QList<int>{0};
        QTest::newRow("31 rows and their heading fill a page") << Runs{{9, 31}} << QList<int>{32};
        QTest::newRow("one row more goes to the next page") << Runs{{9, 32}} << QList<int>{32, 1};
        // The settings (key 1, VOX 2, optional functions 10) and 108 channels of 7 rows after
        // the channel heading row.
        QTest::newRow("full configuration") << Runs{{9, 13}, {8, 1 + 108 * 7}} << full;
        QTest::newRow("no channels: the heading row alone")
            << Runs{{9, 13}, {8, 1}} << QList<int>{14, 2};
        QTest::newRow("each run of equal TypeID is a group on a page of its own")
            << Runs{{9, 1}, {8, 2}, {9, 1}} << QList<int>{2, 3, 2};
    }
    void layout() {
        QFETCH(Runs, runs);
        QFETCH(QList<int>, bandsPerPage);
        const TReportRows rows = RowsOf(runs);
        const QList<TReportPage> pages = LayoutReport(rows);
        QList<int> counts;
        for (const TReportPage& page : pages)
            counts << int(page.size());
        QCOMPARE(counts, bandsPerPage);
        // Every page after the first that begins a group begins with its heading; headings
        // come nowhere else than where TypeID changes.
        qsizetype groups = 0;
        for (const TReportPage& page : pages) {
            double top = 37.0;
            for (const TPlacedBand& band : page) {
                QCOMPARE(band.Top, top);
                top += 7.0;
                if (band.Kind != TBandKind::GroupHeader)
                    continue;
                ++groups;
                QVERIFY(band.Row == 0 || rows.at(band.Row).TypeID != rows.at(band.Row - 1).TypeID);
                QCOMPARE(&band, &page.first());
            }
        }
        QCOMPARE(groups, runs.size());
    }

    // A channel's rows stay on one page: a block (a row and the rows that join it) that does
    // not fit below the rows before it starts the next page, unless no page could hold it.
    // rows: the group's leading rows, then blocks of blockRows rows.
    void blocksStayTogether_data() {
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("blockRows");
        QTest::addColumn<QList<int>>("bandsPerPage");
        QList<int> channels{30};
        for (int i = 0; i < 26; ++i)
            channels << 28;
        QTest::newRow("108 channels: four a page") << 1 << 108 << 7 << channels;
        QTest::newRow("a block that just fits stays") << 3 << 4 << 7 << QList<int>{32};
        QTest::newRow("one row over: the block moves whole") << 4 << 4 << 7 << QList<int>{26, 7};
        QTest::newRow("a block taller than a page breaks") << 0 << 1 << 40 << QList<int>{32, 9};
        QTest::newRow("a second tall block follows on the same page")
            << 0 << 2 << 40 << QList<int>{32, 32, 17};
    }
    void blocksStayTogether() {
        QFETCH(int, leading);
        QFETCH(int, blocks);
        QFETCH(int, blockRows);
        QFETCH(QList<int>, bandsPerPage);
        TReportRows rows = RowsOf({{8, leading}});
        for (int b = 0; b < blocks; ++b) {
            for (int r = 0; r < blockRows; ++r)
                rows.append({8, QStringLiteral("Channels"), QString::number(r), {}, {}, {}, r > 0});
        }
        const QList<TReportPage> pages = LayoutReport(rows);
        QList<int> counts;
        for (const TReportPage& page : pages)
            counts << int(page.size());
        QCOMPARE(counts, bandsPerPage);
        if (blockRows > 32)
            return;
        for (const TReportPage& page : pages) {
            const TPlacedBand& first =
                page.first().Kind == TBandKind::GroupHeader && page.size() > 1 ? page.at(1)
                                                                               : page.first();
            QVERIFY(!rows.at(first.Row).JoinsPrevious);
        }
    }

    void pagesToPaint_data() {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("all") << 3 << "" << 1 << true << QList<int>{1, 2, 3};
        QTest::newRow("a range") << 3 << "2-3" << 1 << true << QList<int>{2, 3};
        QTest::newRow("pages apart") << 5 << "1,4-5" << 1 << true << QList<int>{1, 4, 5};
        QTest::newRow("beyond the last page") << 3 << "4-9" << 1 << true << QList<int>{};
        QTest::newRow("collated copies") << 2 << "" << 2 << true << QList<int>{1, 2, 1, 2};
        QTest::newRow("uncollated copies") << 2 << "" << 2 << false << QList<int>{1, 1, 2, 2};
        QTest::newRow("no copies count as one") << 2 << "" << 0 << true << QList<int>{1, 2};
    }
    void pagesToPaint() {
        QFETCH(int, pageCount);
        QFETCH(QString, ranges);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, pages);
        const TPrintChoice choice{QPageRanges::fromString(ranges), copies, collate};
        QCOMPARE(PagesToPaint(pageCount, choice), pages);
    }

    // Each cell where the layout puts it, in points on the page: the 10 mm left and 2 mm top
    // margins plus the cell's place in its band. Horizontal: the edge the cell aligns its text
    // to (or its centre); vertical: the centre of the cell.
    void cellPlaces_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("edge"); // left, right or centre
        QTest::addColumn<double>("xMm");
        QTest::addColumn<double>("yMm");
        QTest::newRow("title") << "REPORT" << 1 << "centre" << 107.5 << 7.5;
        QTest::newRow("date") << "2026/03/04" << 1 << "right" << 174.0 << 15.5;
        QTest::newRow("time") << "05:06:07" << 1 << "left" << 175.0 << 15.5;
        QTest::newRow("first caption") << "ModelCap" << 1 << "right" << 76.0 << 22.5;
        QTest::newRow("first value") << "ModelVal" << 1 << "left" << 77.0 << 22.5;
        QTest::newRow("second caption") << "BandCap" << 1 << "right" << 76.0 << 27.5;
        QTest::newRow("third value") << "SerialVal" << 1 << "left" << 77.0 << 32.5;
        QTest::newRow("group heading") << "Keys" << 1 << "left" << 10.0 << 42.5;
        QTest::newRow("AField") << "a1" << 1 << "left" << 15.0 << 49.5;
        QTest::newRow("BField") << "b1" << 1 << "left" << 104.0 << 49.5;
        QTest::newRow("BValue") << "w1" << 1 << "left" << 153.0 << 49.5;
        QTest::newRow("second row") << "a2" << 1 << "left" << 15.0 << 56.5;
        QTest::newRow("page number") << "1" << 1 << "centre" << 100.0 << 266.9;
        QTest::newRow("next group on a new page") << "Channels" << 2 << "left" << 10.0 << 42.5;
        QTest::newRow("title on every page") << "REPORT" << 2 << "centre" << 107.5 << 7.5;
        QTest::newRow("title lines on every page") << "SerialVal" << 2 << "left" << 77.0 << 32.5;
        QTest::newRow("second page number") << "2" << 2 << "centre" << 100.0 << 266.9;
    }
    void cellPlaces() {
        QFETCH(QString, word);
        QFETCH(int, page);
        QFETCH(QString, edge);
        QFETCH(double, xMm);
        QFETCH(double, yMm);
        const QList<PdfWord> words = Words();
        const PdfWord* found = nullptr;
        for (const PdfWord& w : words) {
            if (w.Page == page && w.Text == word)
                found = &w;
        }
        QVERIFY2(found, qPrintable(word));
        const double x = edge == QLatin1String("left")    ? found->Left
                         : edge == QLatin1String("right") ? found->Right
                                                          : (found->Left + found->Right) / 2;
        const double y = (found->Top + found->Bottom) / 2;
        // A glyph's side bearing and the font's line box leave a point or two either way.
        QVERIFY2(qAbs(x - xMm * kPointsPerMm) < 2.0, qPrintable(QString::number(x / kPointsPerMm)));
        QVERIFY2(qAbs(y - yMm * kPointsPerMm) < 3.0, qPrintable(QString::number(y / kPointsPerMm)));
    }

    // The value stands two blanks in from its cell's left edge at 59 mm; a row without a value
    // leaves the cell empty.
    void valueIndent() {
        const QList<PdfWord> words = Words();
        for (const PdfWord& w : words) {
            if (w.Text == QLatin1String("v1")) {
                const double indent = w.Left - 59.0 * kPointsPerMm;
                QVERIFY2(indent > 2.0 && indent < 9.0, qPrintable(QString::number(indent)));
                return;
            }
        }
        QFAIL("value not found");
    }

    void pageSizeAndCount() {
        QCOMPARE(PdfPageSize(File()), QStringLiteral("612 x 792 pts (letter)"));
        QCOMPARE(PdfPages(File()).size(), 2);
    }

    // The title block of a report has the write time nowhere: only what the tables hold and
    // the print moment are printed.
    void nothingBeyondTheTables() {
        const QList<QStringList> pages = PdfPages(File());
        QCOMPARE(pages.value(0), (QStringList{"REPORT", "2026/03/04 05:06:07", "ModelCap ModelVal",
                                              "BandCap BandVal", "SerialCap SerialVal", "Keys",
                                              "a1 v1 b1 w1", "a2", "1"}));
    }

private:
    QString File() {
        if (!file_.isEmpty())
            return file_;
        TReportTables tables;
        tables.Titles.append({QStringLiteral("REPORT"), QStringLiteral("ModelCap"),
                              QStringLiteral("ModelVal"), QStringLiteral("BandCap"),
                              QStringLiteral("BandVal"), QStringLiteral("SerialCap"),
                              QStringLiteral("SerialVal")});
        tables.Rows.append({9, QStringLiteral("Keys"), QStringLiteral("a1"), QStringLiteral("v1"),
                            QStringLiteral("b1"), QStringLiteral("w1")});
        tables.Rows.append({9, QStringLiteral("Keys"), QStringLiteral("a2"), {}, {}, {}});
        tables.Rows.append({8, QStringLiteral("Channels"), QStringLiteral("c1"), {}, {}, {}});
        file_ = dir_.filePath(QStringLiteral("report.pdf"));
        WriteFile(file_, ReportPdf(tables, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
        return file_;
    }
    QList<PdfWord> Words() { return PdfWords(File()); }

    QTemporaryDir dir_;
    QString file_;
};

KX5N_TEST_MAIN(TestReportRenderer)
#include "tst_reportrenderer.moc"
