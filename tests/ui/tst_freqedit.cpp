// The frequency channel window: it shows record 110 and the step byte as they are in the image,
// stores each accepted change as one undo step with the bytes the radio expects, clamps and
// refuses input with the range messages, and takes tones from the picker.

#include "FormDriving.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"
#include "editors/channels/ChannelControls.h"
#include "editors/channels/FrequencyChannelWindow.h"
#include "editors/channels/TonePickerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <functional>

using namespace kx5n;
using namespace kx5n::test;

namespace {

constexpr int kRecord = kVfoChannel * kBlockSize; // 0x6E0
// The scan bit of position 110: byte 0x73D, bit 5; set means left out of the scan list.
constexpr int kScanByte = 0x73D;
constexpr quint8 kScanBit = 0x20;

// 145.00000 MHz on the 6.25 kHz grid, offset 0.6 MHz plus, decode 88.5, encode D023N; flags
// 0xB5: epilogue on, VOX yes, TX stop no, busy lock yes, wide, high, compander yes, scrambler no.
const QByteArray kVfoBase = QByteArray::fromHex("A05A00604001080200B5FFFFFFFFFFFF");

QByteArray Record(TALL& all) {
    return QByteArray(reinterpret_cast<const char*>(&all.Image[At(kRecord)]), kBlockSize);
}

void PutRecord(TALL& all, const QByteArray& bytes, int stepCode) {
    std::copy(bytes.begin(), bytes.end(), &all.Image[At(kRecord)]);
    all.Image[At(kStepCodeOffset)] = quint8(stepCode);
    all.Image[At(kScanByte)] = quint8(all.Image[At(kScanByte)] | kScanBit);
}

struct VfoStep {
    const char* control;
    QString value; // typed text, list position, or "click"
};

} // namespace

Q_DECLARE_METATYPE(VfoStep)

class TestFreqEdit : public QObject, private MainFrmRig {
    Q_OBJECT

    // Opens the window by its command, through the factory the program registers.
    FrequencyChannelWindow* Open() {
        RegisterChildWindows();
        frm->DoCommand(Command::FreqChannel);
        return qobject_cast<FrequencyChannelWindow*>(ChildWindow(ChildKind::FreqEdit).data());
    }

    // Model 5N56 (both grids) with the band 134..174 MHz, and record 110 as given.
    FrequencyChannelWindow* OpenWith(const QByteArray& record, int stepCode,
                                     const char* model = "5N56", double lower = 134,
                                     double upper = 174) {
        UseModel(model, lower, upper);
        PutRecord(All(), record, stepCode);
        frm->Document().ResetHistory();
        return Open();
    }

    static void Apply(FrequencyChannelWindow* w, const VfoStep& step) {
        QWidget* control = Find<QWidget>(w, step.control);
        QVERIFY2(control, step.control);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            Type(edit, step.value);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            box->click();
        else if (auto* list = qobject_cast<QComboBox*>(control); list && list->isEditable())
            Type(list->lineEdit(), step.value);
        else if (list)
            list->setCurrentIndex(step.value.toInt());
    }

private slots:
    void init() {
        SetUp();
        Start();
    }
    void cleanup() {
        SetTonePickerRunner(nullptr);
        TearDown();
    }

    void commandOpensTheWindowAndShowsTheRecord() {
        FrequencyChannelWindow* w = OpenWith(kVfoBase, 0);
        QVERIFY(w);
        QCOMPARE(OpenEditors().count(QStringLiteral("fFreqEdit")), 1);
        QCOMPARE(w->parentWidget()->pos(), QPoint(20, 20));
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), QStringLiteral("145.00000"));
        QCOMPARE(Find<QLineEdit>(w, "eTX")->text(), QStringLiteral("0.60000"));
        QCOMPARE(Find<QComboBox>(w, "cxDuplex")->currentText(), QStringLiteral("+Dup"));
        QCOMPARE(Find<QComboBox>(w, "cxRxDcts")->currentText(), QStringLiteral("88.5"));
        QCOMPARE(Find<QComboBox>(w, "cxTxDcts")->currentText(), QStringLiteral("D023N"));
        QCOMPARE(Find<QComboBox>(w, "cxWn")->currentText(), QStringLiteral("Wide"));
        QCOMPARE(Find<QComboBox>(w, "cxPower")->currentText(), QStringLiteral("High"));
        QCOMPARE(Find<QComboBox>(w, "cxTxDis")->currentText(), QStringLiteral("No"));
        QCOMPARE(Find<QComboBox>(w, "cxFreqStep")->currentText(), QStringLiteral("  6.25"));
        const std::pair<const char*, bool> checks[] = {{"cxBclo", true},
                                                       {"cxComp", true},
                                                       {"cxScrm", false},
                                                       {"cxVox", true},
                                                       {"cxTxRev", true}};
        for (const auto& [name, checked] : checks)
            QVERIFY2(Find<QCheckBox>(w, name)->isChecked() == checked, name);
        QCOMPARE(Record(All()), kVfoBase);
        QVERIFY(!frm->Document().CanUndo());
    }

    // Each user action stores the bytes below as one step; Undo gives back the exact record and
    // the window shows it again.
    void storesOneUndoableStep_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("stepCode");
        QTest::addColumn<VfoStep>("step");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("expectedStep");
        QTest::addColumn<QString>("shown"); // the control's text afterwards
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList range{QStringLiteral("The frequency number is amiss!")};
        // Step byte 0 (6.25 kHz): every frequency on the 6.25 kHz grid.
        const QByteArray b = kVfoBase;
        QTest::newRow("narrow") << b << 0 << VfoStep{"cxWn", "0"}
                                << QByteArray::fromHex("A05A00604001080200A5FFFFFFFFFFFF") << 0
                                << "Narrow" << none;
        QTest::newRow("low power")
            << b << 0 << VfoStep{"cxPower", "0"}
            << QByteArray::fromHex("A05A0060400108020095FFFFFFFFFFFF") << 0 << "Low" << none;
        QTest::newRow("minus shift")
            << b << 0 << VfoStep{"cxDuplex", "2"}
            << QByteArray::fromHex("A05A00608001080200B5FFFFFFFFFFFF") << 0 << "-Dup" << none;
        QTest::newRow("busy lock off")
            << b << 0 << VfoStep{"cxBclo", "click"}
            << QByteArray::fromHex("A05A00604001080200BDFFFFFFFFFFFF") << 0 << "" << none;
        QTest::newRow("epilogue off")
            << b << 0 << VfoStep{"cxTxRev", "click"}
            << QByteArray::fromHex("A05A00604001080200B4FFFFFFFFFFFF") << 0 << "" << none;
        QTest::newRow("vox off") << b << 0 << VfoStep{"cxVox", "click"}
                                 << QByteArray::fromHex("A05A00604001080200B7FFFFFFFFFFFF") << 0
                                 << "" << none;
        QTest::newRow("compander off")
            << b << 0 << VfoStep{"cxComp", "click"}
            << QByteArray::fromHex("A05A00604001080200F5FFFFFFFFFFFF") << 0 << "" << none;
        QTest::newRow("scrambler on")
            << b << 0 << VfoStep{"cxScrm", "click"}
            << QByteArray::fromHex("A05A0060400108020035FFFFFFFFFFFF") << 0 << "" << none;
        QTest::newRow("tone typed 100")
            << b << 0 << VfoStep{"cxRxDcts", "100"}
            << QByteArray::fromHex("A05A006040010C0200B5FFFFFFFFFFFF") << 0 << "100.0" << none;
        QTest::newRow("tone typed d023i")
            << b << 0 << VfoStep{"cxTxDcts", "d023i"}
            << QByteArray::fromHex("A05A00604001080300B5FFFFFFFFFFFF") << 0 << "D023I" << none;
        QTest::newRow("tone cleared")
            << b << 0 << VfoStep{"cxRxDcts", ""}
            << QByteArray::fromHex("A05A00604000FF0200B5FFFFFFFFFFFF") << 0 << "None" << none;
        QTest::newRow("frequency, letters dropped")
            << b << 0 << VfoStep{"eRx", "1x46.5MHz"}
            << QByteArray::fromHex("905B00604001080200B5FFFFFFFFFFFF") << 0 << "146.50000" << none;
        QTest::newRow("frequency above band")
            << b << 0 << VfoStep{"eRx", "180"}
            << QByteArray::fromHex("C06C00604001080200B5FFFFFFFFFFFF") << 0 << "174.00000" << range;
        QTest::newRow("frequency below band")
            << b << 0 << VfoStep{"eRx", "120"}
            << QByteArray::fromHex("C05300604001080200B5FFFFFFFFFFFF") << 0 << "134.00000" << range;
        QTest::newRow("frequency not a number")
            << b << 0 << VfoStep{"eRx", "1.2.3"}
            << QByteArray::fromHex("C05300604001080200B5FFFFFFFFFFFF") << 0 << "134.00000" << range;
        QTest::newRow("frequency empty")
            << b << 0 << VfoStep{"eRx", ""}
            << QByteArray::fromHex("C05300604001080200B5FFFFFFFFFFFF") << 0 << "134.00000" << none;
        QTest::newRow("offset 80")
            << b << 0 << VfoStep{"eTX", "80"}
            << QByteArray::fromHex("A05A00C06B01080200B5FFFFFFFFFFFF") << 0 << "70.00000" << none;
        QTest::newRow("offset empty")
            << b << 0 << VfoStep{"eTX", ""}
            << QByteArray::fromHex("A05A00004001080200B5FFFFFFFFFFFF") << 0 << "0.00000" << none;
        // Step 5.00 kHz on the one model with the 5 kHz grid: a remainder of half a step rounds
        // up, and the offset keeps its value in the other unit.
        QTest::newRow("5.00 kHz rounds half up")
            << QByteArray::fromHex("487180784001080200B5FFFFFFFFFFFF") << 5
            << VfoStep{"eRx", "145.0075"} << QByteArray::fromHex("4A7180784001080200B5FFFFFFFFFFFF")
            << 5 << "145.01000" << none;
        QTest::newRow("12.50 kHz rounds to 6.25")
            << b << 1 << VfoStep{"eRx", "145.0075"}
            << QByteArray::fromHex("A15A00604001080200B5FFFFFFFFFFFF") << 1 << "145.00625" << none;
        // 145.005 MHz at 5 kHz; the step 6.25 re-rounds frequency and offset at once.
        const QByteArray at5k = QByteArray::fromHex("497180784001080200B5FFFFFFFFFFFF");
        QTest::newRow("step 5.00 to 6.25")
            << at5k << 5 << VfoStep{"cxFreqStep", "1"}
            << QByteArray::fromHex("A15A00604001080200B5FFFFFFFFFFFF") << 0 << "  6.25" << none;
        QTest::newRow("step 6.25 to 100.00")
            << b << 0 << VfoStep{"cxFreqStep", "6"} << b << 4 << "100.00" << none;
    }
    void storesOneUndoableStep() {
        QFETCH(QByteArray, record);
        QFETCH(int, stepCode);
        QFETCH(VfoStep, step);
        QFETCH(QByteArray, expected);
        QFETCH(int, expectedStep);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        Boxes boxes(Services());
        FrequencyChannelWindow* w = OpenWith(record, stepCode);
        QVERIFY(w);
        QWidget* control = Find<QWidget>(w, step.control);
        const auto text = [control] {
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                return edit->text();
            if (auto* list = qobject_cast<QComboBox*>(control))
                return list->currentText();
            return QString();
        };
        const QString before = text();
        const bool checkedBefore =
            qobject_cast<QCheckBox*>(control) && qobject_cast<QCheckBox*>(control)->isChecked();
        frm->Document().MarkSaved();

        Apply(w, step);
        QCOMPARE(Record(All()).toHex(' '), expected.toHex(' '));
        QCOMPARE(int(All().Image[At(kStepCodeOffset)]), expectedStep);
        // The hidden scan and TX stop values ride along unchanged with every store.
        QCOMPARE(All().Image[At(kScanByte)] & kScanBit, kScanBit);
        QCOMPARE(boxes.Texts(), messages);
        for (const Box& box : boxes.shown)
            QCOMPARE(box.caption, QStringLiteral("Caution"));
        if (!shown.isEmpty())
            QCOMPARE(text(), shown);
        QVERIFY(frm->Document().Modified());
        QVERIFY(frm->Document().CanUndo());
        QVERIFY(!frm->Document().UndoText().isEmpty());

        frm->DoCommand(Command::Undo);
        QCOMPARE(Record(All()).toHex(' '), record.toHex(' '));
        QCOMPARE(int(All().Image[At(kStepCodeOffset)]), stepCode);
        QVERIFY(!frm->Document().CanUndo()); // one user action, one step
        QCOMPARE(text(), before);
        if (auto* box = qobject_cast<QCheckBox*>(control))
            QCOMPARE(box->isChecked(), checkedBefore);
    }

    // A tone that the list does not hold is never stored as position -1 (the first CTCSS tone):
    // the channel keeps its tone, the list shows it again and the user is told.
    void unknownToneKeepsTheChannelTone_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("CTCSS clamped to 290.0") << "300";
        QTest::newRow("no DCS code D777N") << "d777n";
        QTest::newRow("not a tone") << "nnn";
    }
    void unknownToneKeepsTheChannelTone() {
        QFETCH(QString, typed);
        Boxes boxes(Services());
        FrequencyChannelWindow* w = OpenWith(kVfoBase, 0);
        auto* list = Find<QComboBox>(w, "cxRxDcts");
        Type(list->lineEdit(), typed);
        QCOMPARE(Record(All()).toHex(' '), kVfoBase.toHex(' '));
        QCOMPARE(list->currentText(), QStringLiteral("88.5"));
        QCOMPARE(boxes.Texts(), QStringList{Messages().ToneMissing});
        QCOMPARE(boxes.shown.at(0).caption, QStringLiteral("Caution"));
        QVERIFY(!frm->Document().CanUndo());
    }

    // A double click opens the picker; its choice is stored as the list's tone, one step.
    void pickerChoosesTheTone_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CTCSS 100.0")
            << 0 << 3 << 4 << QByteArray::fromHex("A05A0060400108010CB5FFFFFFFFFFFF") << "100.0";
        QTest::newRow("closed without choice") << -1 << 0 << 0 << kVfoBase << "D023N";
    }
    void pickerChoosesTheTone() {
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QByteArray, expected);
        QFETCH(QString, shown);
        QByteArray record = kVfoBase;
        FrequencyChannelWindow* w = OpenWith(record, 0);
        QStringList opened;
        SetTonePickerRunner([&](QDialog& picker) {
            opened << picker.objectName();
            picker.show(); // as exec() would: the tables are filled when it is first shown
            if (table >= 0)
                emit static_cast<TonePickerDialog&>(picker).Grid(table)->cellDoubleClicked(row,
                                                                                           column);
            return picker.result();
        });
        auto* list = Find<QComboBox>(w, "cxTxDcts");
        QTest::mouseDClick(list->lineEdit(), Qt::LeftButton);
        QCOMPARE(opened, QStringList{QStringLiteral("fToneOption")});
        QCOMPARE(Record(All()).toHex(' '), expected.toHex(' '));
        QCOMPARE(list->currentText(), shown);
        QCOMPARE(frm->Document().CanUndo(), table >= 0);
    }

    // Models other than 5N56 offer no 5.00 and 10.00 steps and keep to the 6.25 kHz grid; a
    // step byte of 5 from elsewhere shows no step.
    void otherModelsKeepToTheFineGrid() {
        Boxes boxes(Services());
        FrequencyChannelWindow* w =
            OpenWith(QByteArray::fromHex("E00F013C4001080200B5FFFFFFFFFFFF"), 5, "5N45", 400, 480);
        auto* steps = Find<QComboBox>(w, "cxFreqStep");
        QCOMPARE(steps->count(), 5);
        QCOMPARE(steps->itemText(0), QStringLiteral("  6.25"));
        QCOMPARE(steps->itemText(4), QStringLiteral("100.00"));
        QCOMPARE(steps->currentIndex(), -1);
        QCOMPARE(steps->currentText(), QString());
        Type(Find<QLineEdit>(w, "eRx"), QStringLiteral("435.005"));
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), QStringLiteral("435.00625"));
        QCOMPARE(Record(All()).left(5).toHex(' '), QByteArray("e1 0f 01 3c 40"));
        QVERIFY(boxes.shown.isEmpty());
    }

    // In another language the captions and words change; the tones and steps read as numbers
    // and every position still stores the same bytes.
    void chineseKeepsTonesAndSteps() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        FrequencyChannelWindow* w = OpenWith(kVfoBase, 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("频率信息"));
        auto* tones = Find<QComboBox>(w, "cxRxDcts");
        QCOMPARE(tones->itemText(0), QStringLiteral("无"));
        QCOMPARE(tones->itemText(1), QStringLiteral("67.0"));
        QCOMPARE(tones->currentText(), QStringLiteral("88.5"));
        QCOMPARE(Find<QComboBox>(w, "cxFreqStep")->currentText(), QStringLiteral("  6.25"));
        auto* wide = Find<QComboBox>(w, "cxWn");
        QCOMPARE(wide->currentText(), QStringLiteral("宽带"));
        wide->setCurrentIndex(0);
        QCOMPARE(Record(All()).toHex(' '),
                 QByteArray::fromHex("A05A00604001080200A5FFFFFFFFFFFF").toHex(' '));
        QVERIFY(frm->Document().UndoText().contains(QStringLiteral("窄带")));
    }

    // Undo of a change made elsewhere shows the image anew in the open window.
    void reloadsAfterUndoOfAnotherChange() {
        FrequencyChannelWindow* w = OpenWith(kVfoBase, 0);
        frm->Document().Edit(QStringLiteral("elsewhere"), [this] {
            SetChannelField(All(), kVfoChannel, fcRxFreq, QStringLiteral("150.00000"));
        });
        frm->DoCommand(Command::Undo);
        frm->DoCommand(Command::Redo);
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), QStringLiteral("150.00000"));
        frm->DoCommand(Command::Undo);
        QCOMPARE(Find<QLineEdit>(w, "eRx")->text(), QStringLiteral("145.00000"));
    }
};

KX5N_TEST_MAIN(TestFreqEdit)
#include "tst_freqedit.moc"
