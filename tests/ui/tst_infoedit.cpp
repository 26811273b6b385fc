// The channel edit window: it shows the current memory channel as the image holds it, stores
// each user action as one undo step with the bytes the radio expects, deletes and creates
// channels, clamps frequencies with the range message, refuses tones the radio lacks, follows
// the grid over all 108 channels and never writes back what it showed before a reload.

#include "FormDriving.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"
#include "editors/channels/ChannelControls.h"
#include "editors/channels/ChannelFormWindow.h"
#include "editors/channels/TonePickerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

using namespace kx5n;
using namespace kx5n::test;

namespace {

constexpr int kChannel = 5;

// 145.00000 MHz on the 6.25 kHz grid, offset 0.6 MHz plus (TX 145.60000), decode 88.5, encode
// D023N; flags 0xB5: epilogue on, VOX yes, TX stop no, busy lock yes, wide, high, compander yes,
// scrambler no; name "AB".
const QByteArray kFormBase = QByteArray::fromHex("A05A00604001080200B50E0FFFFFFFFF");
const QByteArray kErased(kBlockSize, char(0xFF));

// The bit of channel n in the empty or the scan bitmap.
quint8& MapByte(TALL& all, int base, int n) {
    return all.Image[At(base + (n - 1) / 8)];
}
quint8 MapMask(int n) {
    return quint8(1u << ((n - 1) % 8));
}
bool MapBit(TALL& all, int base, int n) {
    return (MapByte(all, base, n) & MapMask(n)) != 0;
}

QByteArray FormRecord(TALL& all, int n = kChannel) {
    return QByteArray(reinterpret_cast<const char*>(&all.Image[At(n * kBlockSize)]), kBlockSize);
}

// Channel n in use with this record; scanned or left out of the scan list.
void FormPutChannel(TALL& all, int n, const QByteArray& bytes, bool scanned = true) {
    std::copy(bytes.begin(), bytes.end(), &all.Image[At(n * kBlockSize)]);
    MapByte(all, kEmptyMap, n) = quint8(MapByte(all, kEmptyMap, n) & ~MapMask(n));
    if (scanned)
        MapByte(all, kScanMap, n) = quint8(MapByte(all, kScanMap, n) & ~MapMask(n));
    else
        MapByte(all, kScanMap, n) = quint8(MapByte(all, kScanMap, n) | MapMask(n));
}

// Moves a fixed list to a position with the arrow keys, as a user does.
void Choose(QComboBox* list, int position) {
    while (list->currentIndex() < position)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > position)
        QTest::keyClick(list, Qt::Key_Up);
}

// What a control shows: an edit's or list's text, a check box's state.
QString Shown(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    return QString();
}

struct FormStep {
    const char* control;
    QString value; // typed text, list position, or "click"
};

const QStringList kNoBoxes;
const QStringList kRangeBox{QStringLiteral("The frequency number is amiss!")};

} // namespace

Q_DECLARE_METATYPE(FormStep)

class TestInfoEdit : public QObject, private MainFrmRig {
    Q_OBJECT

    // Opens the window by its command, through the factory the program registers.
    ChannelFormWindow* Open(int channel = kChannel) {
        frm->Document().SetCurrentChannel(channel);
        frm->Document().ResetHistory();
        RegisterChildWindows();
        frm->DoCommand(Command::ChannelEdit);
        gLog.clear();
        return qobject_cast<ChannelFormWindow*>(ChildWindow(ChildKind::InfoEdit).data());
    }

    static void Apply(ChannelFormWindow* w, const FormStep& step) {
        QWidget* control = Find<QWidget>(w, step.control);
        QVERIFY2(control, step.control);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            Type(edit, step.value);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            box->click();
        else if (auto* list = qobject_cast<QComboBox*>(control); list && list->isEditable())
            Type(list->lineEdit(), step.value);
        else if (list)
            Choose(list, step.value.toInt());
    }

private slots:
    void init() {
        SetUp();
        Start();
        UseModel("5N56", 134, 174);
    }
    void cleanup() {
        SetTonePickerRunner(nullptr);
        TearDown();
    }

    // The command and the toolbar's button open one window, placed at 20, 20, on the channel
    // the grid made current.
    void opensOnTheCurrentChannel_data() {
        QTest::addColumn<bool>("button");
        QTest::newRow("command") << false;
        QTest::newRow("toolbar button") << true;
    }
    void opensOnTheCurrentChannel() {
        QFETCH(bool, button);
        FormPutChannel(All(), kChannel, kFormBase);
        frm->Document().SetCurrentChannel(kChannel);
        RegisterChildWindows();
        if (button)
            frm->findChild<QToolButton*>(QStringLiteral("ToolButton3"))->click();
        else
            frm->DoCommand(Command::ChannelEdit);
        frm->DoCommand(Command::ChannelEdit);
        auto* w = qobject_cast<ChannelFormWindow*>(ChildWindow(ChildKind::InfoEdit).data());
        QVERIFY(w);
        QCOMPARE(OpenEditors().count(QStringLiteral("fInfoEdit")), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Channel Edit"));
        QCOMPARE(w->parentWidget()->pos(), QPoint(20, 20));
        QCOMPARE(Find<QSpinBox>(w, "sexd")->value(), kChannel);
        const std::pair<const char*, const char*> shown[] = {
            {"eRx", "145.00000"},  {"eTX", "145.60000"},   {"cxRxDcts", "88.5"},
            {"cxTxDcts", "D023N"}, {"cxWn", "Wide"},       {"cxPower", "High"},
            {"cxTxDis", "No"},     {"cxName", "AB"},       {"cxBclo", "checked"},
            {"cxScan", "checked"}, {"cxComp", "checked"},  {"cxScrm", "unchecked"},
            {"cxVox", "checked"},  {"cxTxRev", "checked"},
        };
        for (const auto& [name, text] : shown)
            QVERIFY2(Shown(Find<QWidget>(w, name)) == QLatin1String(text), name);
        QVERIFY(!Find<QWidget>(w, "cxTxDis")->isVisibleTo(w));
        QVERIFY(!Find<QWidget>(w, "LaTxStop")->isVisibleTo(w));
        QVERIFY(!Find<QWidget>(w, "chWp")->isVisibleTo(w));
        QVERIFY(!Find<QWidget>(w, "chpppy")->isVisibleTo(w));
        QCOMPARE(Find<QLineEdit>(w, "cxName")->maxLength(), 6);
        QCOMPARE(Find<QLineEdit>(w, "cxName")->contextMenuPolicy(), Qt::PreventContextMenu);
        QCOMPARE(FormRecord(All()).toHex(' '), kFormBase.toHex(' '));
        QVERIFY(!frm->Document().CanUndo());
    }

    // An empty channel shows the defaults of an erased record, with only the number and the
    // receive frequency open; the power keeps what the channel shown before had.
    void emptyChannelShowsDefaults() {
        FormPutChannel(All(), kChannel - 1,
                       QByteArray::fromHex("A05A00000000FF00FF800E0FFFFFFFFF"));
        ChannelFormWindow* w = Open(kChannel - 1);
        QCOMPARE(Shown(Find<QWidget>(w, "cxPower")), QStringLiteral("Low"));
        QTest::keyClick(Find<QSpinBox>(w, "sexd"), Qt::Key_Up);
        QCOMPARE(frm->Document().CurrentChannel(), kChannel);
        const std::pair<const char*, const char*> shown[] = {
            {"eRx", ""},
            {"eTX", ""},
            {"cxRxDcts", "None"},
            {"cxTxDcts", "None"},
            {"cxWn", "Wide"},
            {"cxPower", "Low"},
            {"cxTxDis", "No"},
            {"cxName", ""},
            {"cxBclo", "unchecked"},
            {"cxScan", "unchecked"},
            {"cxComp", "unchecked"},
            {"cxScrm", "unchecked"},
            {"cxVox", "unchecked"},
            {"cxTxRev", "checked"},
            {"chpppy", "unchecked"},
        };
        for (const auto& [name, text] : shown)
            QVERIFY2(Shown(Find<QWidget>(w, name)) == QLatin1String(text), name);
        for (const char* name : {"sexd", "eRx"})
            QVERIFY2(Find<QWidget>(w, name)->isEnabled(), name);
        for (const char* name :
             {"eTX", "cxRxDcts", "cxTxDcts", "cxWn", "cxPower", "cxTxDis", "cxBclo", "cxScan",
              "cxComp", "cxScrm", "cxTxRev", "cxVox", "cxName", "chpppy"})
            QVERIFY2(!Find<QWidget>(w, name)->isEnabled(), name);
        QVERIFY(!frm->Document().CanUndo());
    }

    // A frequency typed into an empty channel makes a simplex channel with those defaults,
    // clamped to the band and rounded to a grid the model allows.
    void frequencyMakesASimplexChannel_data() {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QByteArray>("expected");
        const auto record = [](const char* frequency) {
            return QByteArray::fromHex(frequency) +
                   QByteArray::fromHex("000000FF00FFFFFFFFFFFFFFFF");
        };
        QTest::newRow("145.0") << QByteArray("5N56") << "145.0"
                               << "145.00000" << kNoBoxes << record("A05A00");
        QTest::newRow("above band") << QByteArray("5N56") << "180"
                                    << "174.00000" << kRangeBox << record("C06C00");
        QTest::newRow("below band") << QByteArray("5N56") << "120"
                                    << "134.00000" << kRangeBox << record("C05300");
        QTest::newRow("not a number") << QByteArray("5N56") << "1.2.3"
                                      << "134.00000" << kRangeBox << record("C05300");
        QTest::newRow("5 kHz grid kept") << QByteArray("5N56") << "145.005"
                                         << "145.00500" << kNoBoxes << record("497180");
        QTest::newRow("nearer the 6.25 kHz grid") << QByteArray("5N56") << "145.0075"
                                                  << "145.00625" << kNoBoxes << record("A15A00");
        QTest::newRow("other model, 6.25 kHz only") << QByteArray("5N46") << "145.005"
                                                    << "145.00625" << kNoBoxes << record("A15A00");
    }
    void frequencyMakesASimplexChannel() {
        QFETCH(QByteArray, model);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        QFETCH(QByteArray, expected);
        UseModel(model.constData(), 134, 174);
        Boxes boxes(Services());
        ChannelFormWindow* w = Open();
        QVERIFY(MapBit(All(), kEmptyMap, kChannel));

        Type(Find<QLineEdit>(w, "eRx"), typed);
        QCOMPARE(FormRecord(All()).toHex(' '), expected.toHex(' '));
        QVERIFY(!MapBit(All(), kEmptyMap, kChannel));
        QVERIFY(MapBit(All(), kScanMap, kChannel)); // "Scan Add" unchecked: left out of the scan
        QCOMPARE(boxes.Texts(), messages);
        for (const Box& box : boxes.shown)
            QCOMPARE(box.caption, QStringLiteral("Caution"));
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), shown);
        QCOMPARE(Find<QLineEdit>(w, "eTX")->text(), shown);
        QVERIFY(Find<QWidget>(w, "cxName")->isEnabled());
        QCOMPARE(gLog, QStringList{ShowLine(ChildKind::ChInfo, QString::number(kChannel))});

        frm->DoCommand(Command::Undo);
        QCOMPARE(FormRecord(All()).toHex(' '), kErased.toHex(' '));
        QVERIFY(MapBit(All(), kEmptyMap, kChannel));
        QVERIFY(!frm->Document().CanUndo()); // one user action, one step
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), QString());
        QVERIFY(!Find<QWidget>(w, "eTX")->isEnabled());
    }

    // Each user action on a channel in use stores the bytes below as one step; undo gives back
    // the exact bytes and the form, redo the changed ones.
    void storesOneUndoableStep_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<FormStep>("step");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("scanned"); // the channel's scan bit afterwards
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        const QByteArray b = kFormBase;
        const auto with = [](const char* hex) { return QByteArray::fromHex(hex); };
        QTest::newRow("narrow") << b << FormStep{"cxWn", "0"}
                                << with("A05A00604001080200A50E0FFFFFFFFF") << true << "Narrow"
                                << kNoBoxes;
        QTest::newRow("low power")
            << b << FormStep{"cxPower", "0"} << with("A05A00604001080200950E0FFFFFFFFF") << true
            << "Low" << kNoBoxes;
        QTest::newRow("busy lock off")
            << b << FormStep{"cxBclo", "click"} << with("A05A00604001080200BD0E0FFFFFFFFF") << true
            << "unchecked" << kNoBoxes;
        QTest::newRow("compander off")
            << b << FormStep{"cxComp", "click"} << with("A05A00604001080200F50E0FFFFFFFFF") << true
            << "unchecked" << kNoBoxes;
        QTest::newRow("scrambler on")
            << b << FormStep{"cxScrm", "click"} << with("A05A00604001080200350E0FFFFFFFFF") << true
            << "checked" << kNoBoxes;
        QTest::newRow("vox off") << b << FormStep{"cxVox", "click"}
                                 << with("A05A00604001080200B70E0FFFFFFFFF") << true << "unchecked"
                                 << kNoBoxes;
        QTest::newRow("epilogue off clears its bit")
            << b << FormStep{"cxTxRev", "click"} << with("A05A00604001080200B40E0FFFFFFFFF") << true
            << "unchecked" << kNoBoxes;
        QTest::newRow("scan add off sets the scan bit")
            << b << FormStep{"cxScan", "click"} << b << false << "unchecked" << kNoBoxes;
        QTest::newRow("tone 88.5 typed")
            << with("A05A00604000FF0200B50E0FFFFFFFFF") << FormStep{"cxRxDcts", "88.5"} << b << true
            << "88.5" << kNoBoxes;
        QTest::newRow("tone typed 100")
            << b << FormStep{"cxRxDcts", "100"} << with("A05A006040010C0200B50E0FFFFFFFFF") << true
            << "100.0" << kNoBoxes;
        QTest::newRow("tone D023I")
            << b << FormStep{"cxTxDcts", "d023i"} << with("A05A00604001080300B50E0FFFFFFFFF")
            << true << "D023I" << kNoBoxes;
        QTest::newRow("tone cleared")
            << b << FormStep{"cxRxDcts", ""} << with("A05A00604000FF0200B50E0FFFFFFFFF") << true
            << "None" << kNoBoxes;
        QTest::newRow("name upper case")
            << b << FormStep{"cxName", "cq-1"} << with("A05A00604001080200B5101E0B01FFFF") << true
            << "CQ-1" << kNoBoxes;
        QTest::newRow("name cleared")
            << b << FormStep{"cxName", ""} << with("A05A00604001080200B5FFFFFFFFFFFF") << true << ""
            << kNoBoxes;
        // The receive frequency moves; the transmit frequency stays, so the shift turns.
        QTest::newRow("rx 146.5") << b << FormStep{"eRx", "146.5"}
                                  << with("905B00908001080200B50E0FFFFFFFFF") << true << "146.50000"
                                  << kNoBoxes;
        QTest::newRow("rx above band")
            << b << FormStep{"eRx", "180"} << with("C06C00C09101080200B50E0FFFFFFFFF") << true
            << "174.00000" << kRangeBox;
        QTest::newRow("rx cleared deletes")
            << b << FormStep{"eRx", ""} << kErased << true << "" << kNoBoxes;
        QTest::newRow("tx 146.0") << b << FormStep{"eTX", "146.0"}
                                  << with("A05A00A04001080200B50E0FFFFFFFFF") << true << "146.00000"
                                  << kNoBoxes;
        QTest::newRow("tx below band")
            << b << FormStep{"eTX", "120"} << with("A05A00E08601080200B50E0FFFFFFFFF") << true
            << "134.00000" << kRangeBox;
        QTest::newRow("tx cleared is rx")
            << b << FormStep{"eTX", ""} << with("A05A00000001080200B50E0FFFFFFFFF") << true
            << "145.00000" << kNoBoxes;
        // TX stop 0 ("Yes") has no visible control; it rides along with every store.
        QTest::newRow("hidden tx stop kept")
            << with("A05A00604001080200B10E0FFFFFFFFF") << FormStep{"cxBclo", "click"}
            << with("A05A00604001080200B90E0FFFFFFFFF") << true << "unchecked" << kNoBoxes;
    }
    void storesOneUndoableStep() {
        QFETCH(QByteArray, record);
        QFETCH(FormStep, step);
        QFETCH(QByteArray, expected);
        QFETCH(bool, scanned);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        Boxes boxes(Services());
        FormPutChannel(All(), kChannel, record);
        ChannelFormWindow* w = Open();
        QWidget* control = Find<QWidget>(w, step.control);
        const QString before = Shown(control);
        frm->Document().MarkSaved();

        Apply(w, step);
        QCOMPARE(FormRecord(All()).toHex(' '), expected.toHex(' '));
        QCOMPARE(!MapBit(All(), kScanMap, kChannel), scanned);
        QCOMPARE(MapBit(All(), kEmptyMap, kChannel), expected == kErased);
        QCOMPARE(boxes.Texts(), messages);
        for (const Box& box : boxes.shown)
            QCOMPARE(box.caption, QStringLiteral("Caution"));
        QCOMPARE(Shown(control), shown);
        QVERIFY(frm->Document().Modified());
        QVERIFY(gLog.contains(ShowLine(ChildKind::ChInfo, QString::number(kChannel))));
        QVERIFY(!frm->Document().UndoText().isEmpty());

        frm->DoCommand(Command::Undo);
        QCOMPARE(FormRecord(All()).toHex(' '), record.toHex(' '));
        QVERIFY(!MapBit(All(), kScanMap, kChannel));
        QVERIFY(!MapBit(All(), kEmptyMap, kChannel));
        QVERIFY(!frm->Document().CanUndo()); // one user action, one step
        QCOMPARE(Shown(control), before);

        frm->DoCommand(Command::Redo);
        QCOMPARE(FormRecord(All()).toHex(' '), expected.toHex(' '));
        QCOMPARE(!MapBit(All(), kScanMap, kChannel), scanned);
        QCOMPARE(Shown(control), shown);
    }

    // A tone the list does not hold is never stored as position -1 (the first CTCSS tone):
    // the channel keeps its tone, the list shows it again and the user is told.
    void unknownToneKeepsTheChannelTone_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("CTCSS 30.0") << "30.0";
        QTest::newRow("CTCSS clamped to 30.0") << "12";
        QTest::newRow("no DCS code D777N") << "D777N";
        QTest::newRow("not a tone") << "nin";
    }
    void unknownToneKeepsTheChannelTone() {
        QFETCH(QString, typed);
        Boxes boxes(Services());
        FormPutChannel(All(), kChannel, kFormBase);
        ChannelFormWindow* w = Open();
        auto* list = Find<QComboBox>(w, "cxRxDcts");
        Type(list->lineEdit(), typed);
        QCOMPARE(FormRecord(All()).toHex(' '), kFormBase.toHex(' '));
        QCOMPARE(list->currentText(), QStringLiteral("88.5"));
        QCOMPARE(boxes.Texts(), QStringList{Messages().ToneMissing});
        QCOMPARE(boxes.shown.at(0).caption, QStringLiteral("Caution"));
        QVERIFY(!frm->Document().CanUndo());
    }

    // A double click opens the picker; its choice is stored as the list's tone, one step.
    void pickerChoosesTheTone() {
        FormPutChannel(All(), kChannel, kFormBase);
        ChannelFormWindow* w = Open();
        QStringList opened;
        SetTonePickerRunner([&](QDialog& picker) {
            opened << picker.objectName();
            picker.show(); // as exec() would: the tables are filled when it is first shown
            emit static_cast<TonePickerDialog&>(picker).Grid(0)->cellDoubleClicked(3, 4);
            return picker.result();
        });
        auto* list = Find<QComboBox>(w, "cxTxDcts");
        QTest::mouseDClick(list->lineEdit(), Qt::LeftButton);
        QCOMPARE(opened, QStringList{QStringLiteral("fToneOption")});
        QCOMPARE(FormRecord(All()).toHex(' '),
                 QByteArray::fromHex("A05A0060400108010CB50E0FFFFFFFFF").toHex(' '));
        QCOMPARE(list->currentText(), QStringLiteral("100.0"));
        QVERIFY(frm->Document().CanUndo());
    }

    // The number field reaches every channel the model has, follows the grid's choice and
    // edits the channel it shows.
    void numberCoversEveryChannel() {
        const int last = All().ChannelCount;
        QCOMPARE(last, 108);
        FormPutChannel(All(), last, kFormBase);
        ChannelFormWindow* w = Open(1);
        auto* number = Find<QSpinBox>(w, "sexd");
        QCOMPARE(number->minimum(), 1);
        QCOMPARE(number->maximum(), last);

        frm->Document().SelectChannel(last); // the grid selects the last row
        QCOMPARE(number->value(), last);
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), QStringLiteral("145.00000"));
        gLog.clear();

        Find<QCheckBox>(w, "cxBclo")->click();
        QCOMPARE(FormRecord(All(), last).toHex(' '),
                 QByteArray::fromHex("A05A00604001080200BD0E0FFFFFFFFF").toHex(' '));
        QCOMPARE(gLog, QStringList{ShowLine(ChildKind::ChInfo, QString::number(last))});

        QTest::keyClick(number, Qt::Key_Down);
        QCOMPARE(frm->Document().CurrentChannel(), last - 1);
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), QString());
        QTest::keyClick(number, Qt::Key_Up);
        QTest::keyClick(number, Qt::Key_Up);
        QCOMPARE(number->value(), last);
        QCOMPARE(frm->Document().CurrentChannel(), last);
    }

    // What the form showed before the image changed under it is never written back: an edit
    // that reports finished editing without the user having typed stores nothing, and a form
    // that no longer shows the current channel writes nothing into another channel.
    void staleFormWritesNothing_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::newRow("receive") << QByteArray("eRx");
        QTest::newRow("transmit") << QByteArray("eTX");
        QTest::newRow("name") << QByteArray("cxName");
        QTest::newRow("tone") << QByteArray("cxRxDcts");
    }
    void staleFormWritesNothing() {
        QFETCH(QByteArray, control);
        FormPutChannel(All(), kChannel, kFormBase);
        ChannelFormWindow* w = Open();
        QWidget* found = Find<QWidget>(w, control.constData());
        auto* edit = qobject_cast<QLineEdit*>(found);
        if (auto* list = qobject_cast<QComboBox*>(found))
            edit = list->lineEdit();
        QVERIFY(edit);
        edit->setFocus();
        // The grid changes the channel while the field has the focus.
        frm->Document().Edit(QStringLiteral("grid"), [this] {
            SetChannelField(All(), kChannel, fcRxFreq, QStringLiteral("150.00000"));
        });
        const QByteArray changed = FormRecord(All());
        emit edit->editingFinished();
        QCOMPARE(FormRecord(All()).toHex(' '), changed.toHex(' '));
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("grid"));
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), QStringLiteral("150.00000"));

        // The grid selects another channel without telling; a click stores nowhere.
        frm->Document().SetCurrentChannel(kChannel + 1);
        Find<QCheckBox>(w, "cxComp")->click();
        QCOMPARE(FormRecord(All(), kChannel).toHex(' '), changed.toHex(' '));
        QCOMPARE(FormRecord(All(), kChannel + 1).toHex(' '), kErased.toHex(' '));
        QVERIFY(MapBit(All(), kEmptyMap, kChannel + 1));
        QCOMPARE(Find<QSpinBox>(w, "sexd")->value(), kChannel + 1);
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("grid"));
    }

    // Each entry lets through only the characters it can hold.
    void keyFilters_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("kept");
        QTest::newRow("frequency") << QByteArray("eRx") << "1x4-5.5MHz"
                                   << "145.5";
        QTest::newRow("transmit") << QByteArray("eTX") << "14d6 .0"
                                  << "146.0";
        QTest::newRow("tone") << QByteArray("cxRxDcts") << "d0x2-3i"
                              << "d023i";
        QTest::newRow("name") << QByteArray("cxName") << "a_b-1!c"
                              << "AB-1C";
        QTest::newRow("name six characters") << QByteArray("cxName") << "*abc+ 9z"
                                             << "*ABC+ ";
    }
    void keyFilters() {
        QFETCH(QByteArray, control);
        QFETCH(QString, keys);
        QFETCH(QString, kept);
        FormPutChannel(All(), kChannel, kFormBase);
        ChannelFormWindow* w = Open();
        QWidget* found = Find<QWidget>(w, control.constData());
        auto* edit = qobject_cast<QLineEdit*>(found);
        if (auto* list = qobject_cast<QComboBox*>(found))
            edit = list->lineEdit();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), kept);
    }

    // In Chinese the captions and words change; the tones read as numbers and every position
    // stores the same bytes.
    void chineseTranslatesTheForm() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        FormPutChannel(All(), kChannel, kFormBase);
        ChannelFormWindow* w = Open();
        QCOMPARE(w->windowTitle(), QStringLiteral("信道编辑"));
        QCOMPARE(Find<QLabel>(w, "LaChannel")->text(), QStringLiteral("信道号"));
        QCOMPARE(Find<QLabel>(w, "Label1")->text(), QStringLiteral("接收频率[MHz]"));
        QCOMPARE(Find<QCheckBox>(w, "cxScan")->text(), QStringLiteral("加入扫描"));
        auto* tones = Find<QComboBox>(w, "cxRxDcts");
        QCOMPARE(tones->itemText(0), QStringLiteral("无"));
        QCOMPARE(tones->currentText(), QStringLiteral("88.5"));
        QCOMPARE(Find<QComboBox>(w, "cxPower")->currentText(), QStringLiteral("高功率"));
        Choose(Find<QComboBox>(w, "cxWn"), 0);
        QCOMPARE(FormRecord(All()).toHex(' '),
                 QByteArray::fromHex("A05A00604001080200A50E0FFFFFFFFF").toHex(' '));
        QVERIFY(frm->Document().UndoText().contains(QStringLiteral("窄带")));
    }
};

KX5N_TEST_MAIN(TestInfoEdit)
#include "tst_infoedit.moc"
