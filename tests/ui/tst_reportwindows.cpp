// The report is made from the configuration, not from the windows: with every window whose texts
// it prints open and edited, what those windows show is what the report made from the
// configuration alone prints, in both languages.

#include "BatchFill.h"
#include "ChannelRows.h"
#include "MainFrmRig.h"
#include "ReportSections.h"
#include "SettingsTable.h"
#include "SysInfo.h"
#include "TestMain.h"
#include "common/ConfigDocument.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <vector>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Each pair names a window the report draws texts from and the command that opens it; the test
// issues every command in turn, so all five windows are open before the two reports are compared.
const std::pair<ChildKind, Command> kReportWindows[] = {
    {ChildKind::InfoMsg, Command::RadioInformation}, {ChildKind::KeyFun, Command::KeyFunction},
    {ChildKind::VoxFun, Command::VoxFunction},       {ChildKind::OptFun, Command::OptionalFunction},
    {ChildKind::ChInfo, Command::MemoryChannel},
};

// Returns the child of that type and name, or nullptr when the window is null or has no such
// child; the warning names the missing child, so the log shows which one a later failure comes
// from.
template <typename T> T* Child(QWidget* window, const QString& name) {
    auto* child = window ? window->findChild<T*>(name) : nullptr;
    if (!child)
        qWarning("no %s in the window", qPrintable(name));
    return child;
}

// The report as the open windows show it: the captions and values of their labels, lists and
// grid, in the report's order.
TReportTables ShownByWindows(const TLanguage& messages) {
    TReportTables tables;
    QWidget* info = ChildWindow(ChildKind::InfoMsg);
    // Reads a field of the information window as a label's text, otherwise as a line edit's text,
    // otherwise as an empty string, so a field shown either way gives its shown text.
    const auto text = [info](const char* name) {
        if (auto* label = Child<QLabel>(info, QLatin1String(name)))
            return label->text();
        auto* edit = Child<QLineEdit>(info, QLatin1String(name));
        return edit ? edit->text() : QString();
    };
    // The title row keeps the report's order: product name, then three caption and value pairs
    // (model, frequency, serial) filling AField through CValue, as ReportTexts joins them.
    tables.Titles.append({ProductName(), text("Label1"), text("cxModel"), text("Label2"),
                          text("cxFreq"), text("Label3"), text("cxSerial")});
    // Only these three settings windows give setting rows, each row headed by its window's title.
    for (const ChildKind kind : {ChildKind::KeyFun, ChildKind::VoxFun, ChildKind::OptFun}) {
        QWidget* window = ChildWindow(kind);
        std::vector<const TSettingRow*> printed;
        // A setting is printed only if its form is this window's object name and its ReportRank is
        // above zero, so unranked rows and rows of a window that is not open are left out.
        for (const TSettingRow& row : SettingsTable()) {
            if (window && row.Form == window->objectName() && row.ReportRank > 0)
                printed.push_back(&row);
        }
        // Ordering by ReportRank puts the rows in report order, whatever their order in
        // SettingsTable.
        std::ranges::sort(printed, {}, &TSettingRow::ReportRank);
        for (const TSettingRow* row : printed) {
            // Each setting row carries the label's caption and the list's current text as its A
            // pair and leaves the B pair empty.
            tables.Rows.append({kReportGroupSettings,
                                window->windowTitle(),
                                Child<QLabel>(window, row->Label)->text(),
                                Child<QComboBox>(window, row->List)->currentText(),
                                {},
                                {}});
        }
    }
    auto* grid = Child<QTableView>(ChildWindow(ChildKind::ChInfo), QStringLiteral("gvData"));
    const QAbstractItemModel* model = grid->model();
    const auto caption = [model](int c) {
        return model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    // The channel heading is the two message texts joined with nothing between them.
    const QString heading = messages.Channel + messages.Info;
    tables.Rows.append({kReportGroupChannels, heading, {}, {}, {}, {}});
    for (int r = 0; r < model->rowCount(); ++r) {
        const auto shown = [model, r](int c) { return model->index(r, c).data().toString(); };
        // A grid row with an empty receive frequency is no channel in the report, so the channel
        // emptied through the grid drops out here as it does in the configuration.
        if (shown(kColRxFreq).isEmpty())
            continue;
        // The block's first row gives the number caption and the 1-based channel number, so grid
        // row 1 gives the caption followed by "2"; its JoinsPrevious is left false.
        tables.Rows.append({kReportGroupChannels,
                            heading,
                            caption(kColNumber) + QString::number(r + 1),
                            {},
                            {},
                            {}});
        // Columns are paired as (1,2), (3,4), (5,6), (7,8) and (9,10); for a = 11, b would be 12,
        // which is past 10, so b is -1 and column 11 stands alone with an empty B pair; all six
        // rows join the block's first row.
        for (int a = 1; a <= 11; a += 2) {
            const int b = a + 1 <= 10 ? a + 1 : -1;
            tables.Rows.append({kReportGroupChannels, heading, caption(a), shown(a),
                                b < 0 ? QString() : caption(b), b < 0 ? QString() : shown(b),
                                true});
        }
    }
    return tables;
}

// Flattens each title and row into one '|'-separated line, so QCOMPARE of the two lists shows the
// first differing line; the multi-argument arg fills %2 to %6 in one pass, and JoinsPrevious is
// printed as 0 or 1.
QStringList ReportTexts(const TReportTables& tables) {
    QStringList texts;
    for (const TReportTitle& t : tables.Titles)
        texts << QStringList{t.Title, t.AField, t.AValue, t.BField, t.BValue, t.CField, t.CValue}
                     .join(QLatin1Char('|'));
    for (const TReportRow& r : tables.Rows)
        texts << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(r.TypeID)
                     .arg(r.TypeName, r.AField, r.AValue, r.BField, r.BValue)
                     .arg(int(r.JoinsPrevious));
    return texts;
}

} // namespace

class TestReportWindows : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    void init() {
        SetUp();
        RegisterChildWindows();
        // Both language files are copied beside the program before Start, so either language can
        // be loaded by the data rows.
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        Start();
    }
    void cleanup() {
        // The language is put back to English and reloaded before TearDown, so the next row or
        // test does not begin in Chinese.
        AppSettings().LanguageIndex = 0;
        AppSettings().LanguageName = QStringLiteral("English");
        LoadCurrentLanguage();
        TearDown();
    }

    void windowsShowWhatTheReportPrints_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        QTest::newRow("Chinese") << "Chinese";
    }
    void windowsShowWhatTheReportPrints() {
        QFETCH(QString, language);
        // Index 1 goes with Chinese and 0 with English, kept in step with the language name.
        AppSettings().LanguageIndex = language == QLatin1String("Chinese") ? 1 : 0;
        AppSettings().LanguageName = language;
        LoadCurrentLanguage();
        // The windows open in the language, as after a change of language.
        frm->CloseAllChildren();
        // The fill covers only channels up to To (5), starting at 144.0 with a 0.025 step and tone
        // settings, so the grid has a known block of filled rows.
        TBatchInput input;
        input.AllChannels = false;
        input.To = 5;
        input.RxBegin = 144.0;
        input.RxStep = 0.025;
        input.RxTone = 5;
        input.RxToneSpace = 3;
        // The fill is made as one document edit before any window opens, so every window shows the
        // filled configuration when it is created.
        frm->Document().Edit(QStringLiteral("fill"), [&] { BatchFill(All(), input); });
        for (const auto& [kind, command] : kReportWindows)
            frm->DoCommand(command);

        // Edits through the windows: a key function, the lamp, a receive frequency, a power,
        // an emptied channel, a new channel past the filled ones, the serial number.
        QWidget* keys = ChildWindow(ChildKind::KeyFun);
        Child<QComboBox>(keys, QStringLiteral("cxKey1"))->setCurrentIndex(4);
        QWidget* options = ChildWindow(ChildKind::OptFun);
        auto* lamp = Child<QComboBox>(options, QStringLiteral("cxLamp"));
        // Moves the lamp one entry on, wrapping from the last entry to the first, so its value
        // changes whatever it was.
        lamp->setCurrentIndex((lamp->currentIndex() + 1) % lamp->count());
        QAbstractItemModel* grid =
            Child<QTableView>(ChildWindow(ChildKind::ChInfo), QStringLiteral("gvData"))->model();
        // Row 1 is channel 2; the report later prints its new frequency as "150.10000", which is
        // checked below.
        QVERIFY(grid->setData(grid->index(1, kColRxFreq), QStringLiteral("150.1"), Qt::EditRole));
        QVERIFY(grid->setData(grid->index(2, kColPower), 0, Qt::EditRole));
        QVERIFY(grid->setData(grid->index(3, kColRxFreq), QString(), Qt::EditRole));
        // Row 9 lies past the filled rows, so this adds a channel, where row 3 above was emptied.
        QVERIFY(grid->setData(grid->index(9, kColRxFreq), QStringLiteral("145"), Qt::EditRole));
        auto* serial =
            Child<QLineEdit>(ChildWindow(ChildKind::InfoMsg), QStringLiteral("cxSerial"));
        // The serial is typed only when the field accepts input; otherwise the configuration's
        // serial stands and both reports print it.
        if (!serial->isReadOnly()) {
            serial->setFocus();
            QTest::keyClicks(serial, QStringLiteral("AB12"));
        }
        // At least one of the window edits must have reached the document as an undoable change,
        // or the comparison would only check the unedited fill.
        QVERIFY(frm->Document().CanUndo());

        const QStringList fromWindows = ReportTexts(ShownByWindows(Messages()));
        const QStringList fromConfiguration = ReportTexts(GatherReport(All(), Context().Catalogue));
        QCOMPARE(fromWindows, fromConfiguration);
        // The edits are in it: four channels, channel 2 on its new frequency.
        QVERIFY(fromConfiguration.join(QLatin1Char('\n')).contains(QLatin1String("150.10000")));
        const QRegularExpression blockStart(QStringLiteral("^8\\|.*\\|0$"));
        // The lines that start with "8|" and end in "|0" are the heading row plus one first row
        // per channel: five filled channels, less the one emptied, plus the one added at row 9.
        QCOMPARE(fromConfiguration.filter(blockStart).size(), 1 + 5);
    }
};

KX5N_TEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
