// The batch edit window: which inputs each choice enables, how typed frequencies and channel
// numbers are clamped and rounded, and that Ok fills the channels exactly as the model's fill
// does with the same inputs, as one undo step that the grid and the channel edit window follow.

#include "BatchFill.h"
#include "FormDriving.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"
#include "editors/channels/BatchEditWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>
#include <utility>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Copies the configuration's whole image, kImageSize bytes, into a byte array, so tests can take a
// snapshot before an action and compare it byte for byte, or as hex, afterwards.
QByteArray BatchImage(const TALL& all) {
    return QByteArray(reinterpret_cast<const char*>(all.Image.data()), kImageSize);
}

QByteArray Record(TALL& all, int n) {
    // Cuts out the block for channel n at offset n * kBlockSize. Channel 1 therefore starts one
    // block into the image, not at offset zero.
    return BatchImage(all).mid(n * kBlockSize, kBlockSize);
}

// One user action: text typed into an edit, a list position chosen, or a button clicked.
struct Step {
    // The object name of the control, as used by Find. Buttons are clicked whatever value says;
    // lists take value as a position.
    const char* control;
    // Text to type into an edit or spin box, or a list position as digits. For buttons it is left
    // empty. A list value that is not a number parses as 0, the first position.
    QString value;
};
using Steps = QList<Step>;
using Records = QList<std::pair<int, QByteArray>>; // channel, its 16 bytes

// The inputs each choice opens up, beyond those always open.
const char* const kDependent[] = {
    "cxFrom",        "cxTo",     "cxExc_Freq", "cxDup_add",      "cxDup_Dec",      "cxTx_Freq",
    "cxTx_step",     "cxTx_asc", "cxTx_dec",   "cxRx_Dcts",      "cxRx_Dcts_step", "cxRx_Dcts_asc",
    "cxRx_Dcts_dec", "cxTx_ran", "cxTx_Dcts",  "cxTx_Dcts_step", "cxTx_Dcts_asc",  "cxTx_Dcts_dec",
};

// The window's initial inputs, changed where a row says.
TBatchInput With(const std::function<void(TBatchInput&)>& change) {
    // Starts from the default-constructed input, which the test expects to match the fresh
    // window's defaults. A row therefore names only the fields its steps change.
    TBatchInput in;
    change(in);
    // Returned by value, so each data row gets its own input.
    return in;
}

} // namespace

// Registering these types lets QTest::addColumn and QFETCH carry steps, expected records and batch
// inputs as data-row columns.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(kx5n::TBatchInput)

class TestBatch : public QObject, private MainFrmRig {
    Q_OBJECT

    // Opens the window by its command, through the factory the program registers; the grid and
    // the channel edit window stay recording doubles.
    BatchEditWindow* Open() {
        // Installs the program's own factories first, so the batch window is built as it would be
        // in the program. Only the two windows replaced next are swapped for FakeEditor doubles.
        RegisterChildWindows();
        // The grid and the channel edit window become doubles, so Told can check afterwards
        // whether Ok asked them to refresh.
        for (ChildKind kind : {ChildKind::ChInfo, ChildKind::InfoEdit})
            SetChildFactory(kind, [kind] { return new FakeEditor(kind); });
        // The channel edit window is opened before the batch window, so it already exists when Ok
        // runs. Otherwise Told(ChildKind::InfoEdit) would have nothing to report.
        frm->DoCommand(Command::ChannelEdit);
        frm->DoCommand(Command::BatchEdit);
        // Yields null if the batch child is missing or is of another class; callers that care
        // check it with QVERIFY.
        return qobject_cast<BatchEditWindow*>(ChildWindow(ChildKind::Batch).data());
    }

    // The model with the band given and the frequency step code given, as the saved state.
    BatchEditWindow* OpenWith(const char* model = "5N56", double lower = 134, double upper = 174,
                              int stepCode = 2) {
        // The band and limits must be set before the window opens, since the window reads its
        // begin frequencies and ranges from the saved state when it opens.
        UseModel(model, lower, upper);
        // Writes the step code straight into the image. In the rounding rows, 5 selects the 5 kHz
        // grid, 0 the 6.25 kHz grid, and 2 accepts either.
        All().Image[At(kStepCodeOffset)] = quint8(stepCode);
        // Clears the setup edits from history. Without this, the !CanUndo checks would see
        // UseModel's changes as an undo step.
        frm->Document().ResetHistory();
        return Open();
    }

    // Performs one user action in the way its control expects. It first verifies that the control
    // exists and is enabled, so a row cannot silently act on a greyed-out input.
    static void Apply(QWidget* w, const Step& step) {
        QWidget* control = Find<QWidget>(w, step.control);
        QVERIFY2(control, step.control);
        QVERIFY2(control->isEnabled(), step.control);
        // Buttons are tried first, so radio buttons and check boxes take a click. A list gets a
        // position, and anything else is typed as text.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->click();
        else if (auto* list = qobject_cast<QComboBox*>(control))
            list->setCurrentIndex(step.value.toInt());
        else
            Type(control, step.value);
    }

    // Reads a control's shown text by trying a spin box, then a list, then a line edit. One name
    // lookup thus works for all three kinds.
    static QString Text(QWidget* w, const char* name) {
        if (auto* spin = Find<QSpinBox>(w, name))
            return spin->text();
        if (auto* list = Find<QComboBox>(w, name))
            return list->currentText();
        return Find<QLineEdit>(w, name)->text();
    }

private slots:
    // The rig's slots are emptied before the main window starts, so each test begins with fresh
    // services and a fresh document.
    void init() {
        SetUp();
        Start();
    }
    // Drops the rig's standalone services and document, so nothing carries over into the next
    // test.
    void cleanup() { TearDown(); }

    void opensWithTheFormsInitialState() {
        // Uses the defaults: model 5N56, band 134..174 MHz, and step code 2.
        BatchEditWindow* w = OpenWith();
        QVERIFY(w);
        // Exactly one batch editor must be open, so the command does not open a second copy.
        QCOMPARE(OpenEditors().count(QStringLiteral("fBatch")), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Channel Edit"));
        // Where every editor opens, moved up and left as far as it must to lie wholly in the
        // workspace.
        const QRect area = Mdi()->viewport()->rect();
        // The geometry of the parent frame is used rather than the window's own. Containment and
        // placement are judged on the frame that sits in the workspace.
        const QRect frame = w->parentWidget()->geometry();
        QVERIFY(area.contains(frame));
        // The default offset is 20 pixels, pulled back only as far as room requires. For example,
        // a 600-pixel-wide workspace with a 590-pixel frame gives qBound(0, 20, 10) = 10.
        QCOMPARE(frame.topLeft(), QPoint(qBound(0, 20, area.width() - frame.width()),
                                         qBound(0, 20, area.height() - frame.height())));
        // Each entry pairs a control with its opening text. The receive and transmit begin
        // frequencies show the band's lower limit of 134 MHz.
        const std::pair<const char*, const char*> texts[] = {
            {"cxFrom", "1"},
            {"cxTo", "108"},
            {"cxRx_freq", "134.00000"},
            {"cxRx_Step", "0.00000"},
            {"cxExc_Freq", "0.00000"},
            {"cxTx_Freq", "134.00000"},
            {"cxTx_step", "0.00000"},
            {"cxRx_Dcts", "None"},
            {"cxRx_Dcts_step", "0"},
            {"cxTx_Dcts", "None"},
            {"cxTx_Dcts_step", "0"},
            {"cxPower", "High"},
            {"cxWn", "Wide"},
            {"cxName", ""},
        };
        // The control's name is passed as the failure message, so a mismatch says which control
        // differed.
        for (const auto& [name, text] : texts)
            QVERIFY2(Text(w, name) == QLatin1String(text), name);
        const char* const checked[] = {"cxAll",         "cxRx_asc",      "cxTx_def",
                                       "cxDup_add",     "cxTx_asc",      "cxRx_Dcts_asc",
                                       "cxTx_Dcts_def", "cxTx_Dcts_asc", "cxTxRev"};
        for (const char* name : checked)
            QVERIFY2(Find<QAbstractButton>(w, name)->isChecked(), name);
        // The tone list and the 6-character name limit are checked by count, with no item texts
        // here. The Chinese test reads item texts.
        QCOMPARE(Find<QComboBox>(w, "cxRx_Dcts")->count(), 263);
        QCOMPARE(Find<QLineEdit>(w, "cxName")->maxLength(), 6);
        // Opening the window must neither record a step nor mark the document changed.
        QVERIFY(!frm->Document().CanUndo());
        QVERIFY(!frm->Document().Modified());
    }

    // Each row gives buttons to click in order, and the subset of kDependent that should then be
    // enabled. Inputs outside kDependent are not checked here.
    void enablingFollowsTheChoices_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("enabled"); // of kDependent
        // The receive tone walk's inputs are enabled in the initial state. Only the random choice
        // takes them away.
        const QStringList rxWalk{"cxRx_Dcts", "cxRx_Dcts_step", "cxRx_Dcts_asc", "cxRx_Dcts_dec"};
        const QStringList txWalk{"cxTx_Dcts", "cxTx_Dcts_step", "cxTx_Dcts_asc", "cxTx_Dcts_dec"};
        // In the initial state, with All Channel checked, only the receive tone walk is open.
        QTest::newRow("initial") << QStringList{} << rxWalk;
        QTest::newRow("Channel") << QStringList{"cxChs"} << rxWalk + QStringList{"cxFrom", "cxTo"};
        // Clicking cxAll after cxChs closes From and To again, so the pair acts as alternatives.
        QTest::newRow("Channel, All Channel") << QStringList{"cxChs", "cxAll"} << rxWalk;
        QTest::newRow("Excursion") << QStringList{"cxTx_Exc"}
                                   << rxWalk + QStringList{"cxExc_Freq", "cxDup_add", "cxDup_Dec"};
        QTest::newRow("TX Begin Freq.")
            << QStringList{"cxTx_Self"}
            << rxWalk + QStringList{"cxTx_Freq", "cxTx_step", "cxTx_asc", "cxTx_dec"};
        QTest::newRow("Excursion, Default") << QStringList{"cxTx_Exc", "cxTx_def"} << rxWalk;
        // Choosing random receive tones greys out every dependent input, including the receive
        // walk.
        QTest::newRow("RX Random") << QStringList{"cxRx_Ran"} << QStringList{};
        // A second click on cxRx_Ran undoes the first, so it behaves as a toggle.
        QTest::newRow("RX Random twice") << QStringList{"cxRx_Ran", "cxRx_Ran"} << rxWalk;
        // With a transmit tone begin, the transmit walk opens, along with the cxTx_ran choice.
        QTest::newRow("TX tone Begin")
            << QStringList{"cxTx_Dcts_self"} << rxWalk + txWalk + QStringList{"cxTx_ran"};
        // Choosing random transmit tones closes the transmit walk again, but keeps cxTx_ran itself
        // reachable.
        QTest::newRow("TX tone Begin, Random")
            << QStringList{"cxTx_Dcts_self", "cxTx_ran"} << rxWalk + QStringList{"cxTx_ran"};
        // The box stays checked but is out of reach, and so are the walk's inputs.
        QTest::newRow("TX tone Begin, Random, Default")
            << QStringList{"cxTx_Dcts_self", "cxTx_ran", "cxTx_Dcts_def"} << rxWalk;
        // Clear Data leaves enabling as in the initial state; only the receive walk is open.
        QTest::newRow("Clear Data") << QStringList{"cxClear"} << rxWalk;
    }
    // Clicks each listed button, then collects which of kDependent are enabled.
    void enablingFollowsTheChoices() {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, enabled);
        BatchEditWindow* w = OpenWith();
        for (const QString& name : clicks)
            Find<QAbstractButton>(w, qPrintable(name))->click();
        QStringList actual;
        for (const char* name : kDependent) {
            if (Find<QWidget>(w, name)->isEnabled())
                actual << QLatin1String(name);
        }
        // Both lists are sorted so the comparison ignores row order.
        enabled.sort();
        actual.sort();
        QCOMPARE(actual, enabled);
        // A label is grey exactly when its field is ("Step Freq.(MHz)", "Space", "From").
        for (QLabel* label : w->findChildren<QLabel*>()) {
            // Labels without a buddy are skipped, since they have no field to follow.
            if (label->buddy() != nullptr)
                QVERIFY2(label->isEnabled() == label->buddy()->isEnabled(),
                         qPrintable(label->objectName()));
        }
    }

    // Each frequency edit clamps to its range silently and rounds onto the grid that the
    // frequency step selects (always 6.25 kHz on models other than 5N56).
    void entryClampsAndRounds_data() {
        // The model code passed to UseModel. Only 5N56 follows the step code; the other models
        // always use 6.25 kHz.
        QTest::addColumn<QString>("model");
        // The step code written into the image before opening.
        QTest::addColumn<int>("stepCode");
        // Holds the button to click first when the edit is closed in the initial state. An empty
        // string clicks nothing.
        QTest::addColumn<QString>("mode"); // the button that opens the edit, if any
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // An empty string marks rows whose edit is already open, as the receive begin and step
        // edits are.
        const QString none;
        // Band 134..174 MHz; step code 5 is 5 kHz, 0 is 6.25 kHz, 2 either grid.
        QTest::newRow("begin above band") << "5N56" << 2 << none << "cxRx_freq"
                                          << "180"
                                          << "174.00000";
        // Below the band, the lower limit is shown.
        QTest::newRow("begin below band") << "5N56" << 2 << none << "cxRx_freq"
                                          << "120"
                                          << "134.00000";
        // Empty and unreadable text both fall back to the band's lower limit.
        QTest::newRow("begin empty") << "5N56" << 2 << none << "cxRx_freq"
                                     << ""
                                     << "134.00000";
        QTest::newRow("begin not a number") << "5N56" << 2 << none << "cxRx_freq"
                                            << "1.2.3"
                                            << "134.00000";
        // Non-numeric characters are removed before parsing: "1x46.5MHz" becomes 146.5.
        QTest::newRow("letters dropped") << "5N56" << 2 << none << "cxRx_freq"
                                         << "1x46.5MHz"
                                         << "146.50000";
        // On the 5 kHz grid, 145.0075 / 0.005 = 29001.5, which rounds up to 29002 steps and shows
        // 145.01000.
        QTest::newRow("5 kHz rounds half up") << "5N56" << 5 << none << "cxRx_freq"
                                              << "145.0075"
                                              << "145.01000";
        // On the 6.25 kHz grid, 145.0075 / 0.00625 = 23201.2, which rounds to 23201 steps and
        // shows 145.00625.
        QTest::newRow("6.25 kHz rounds down") << "5N56" << 0 << none << "cxRx_freq"
                                              << "145.0075"
                                              << "145.00625";
        // With code 2, a value already on the 5 kHz grid stays as typed.
        QTest::newRow("either grid, on 5 kHz") << "5N56" << 2 << none << "cxRx_freq"
                                               << "145.005"
                                               << "145.00500";
        // Another model ignores code 5: 145.005 / 0.00625 = 23200.8, which rounds to 23201 steps
        // and shows 145.00625.
        QTest::newRow("other model, 5 kHz step") << "5N46" << 5 << none << "cxRx_freq"
                                                 << "145.005"
                                                 << "145.00625";
        // Steps are clamped to 0..70 MHz rather than to the band.
        QTest::newRow("step above 70") << "5N56" << 2 << none << "cxRx_Step"
                                       << "80"
                                       << "70.00000";
        QTest::newRow("step empty") << "5N56" << 2 << none << "cxRx_Step"
                                    << ""
                                    << "0.00000";
        // The step is rounded too: 0.0125 / 0.005 = 2.5, which rounds half up to 3 steps and shows
        // 0.015.
        QTest::newRow("step on 5 kHz") << "5N56" << 5 << none << "cxRx_Step"
                                       << "0.0125"
                                       << "0.01500";
        // On the 6.25 kHz grid, 0.0125 is exactly two steps and is kept.
        QTest::newRow("step, other model") << "5N46" << 5 << none << "cxRx_Step"
                                           << "0.0125"
                                           << "0.01250";
        // The excursion shares the step's 70 MHz ceiling.
        QTest::newRow("excursion above 70") << "5N56" << 2 << "cxTx_Exc"
                                            << "cxExc_Freq"
                                            << "99"
                                            << "70.00000";
        // The transmit begin frequency is clamped to the same band as the receive begin.
        QTest::newRow("TX begin above band") << "5N56" << 2 << "cxTx_Self"
                                             << "cxTx_Freq"
                                             << "175"
                                             << "174.00000";
        QTest::newRow("TX step") << "5N56" << 0 << "cxTx_Self"
                                 << "cxTx_step"
                                 << "0.6"
                                 << "0.60000";
    }
    // Types into one edit and checks its shown text. It also checks that no message box appeared
    // and that the image and history are untouched.
    void entryClampsAndRounds() {
        QFETCH(QString, model);
        QFETCH(int, stepCode);
        QFETCH(QString, mode);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Boxes stands in for the services' message boxes and records each one shown, so clamping
        // can be proven silent.
        Boxes boxes(Services());
        BatchEditWindow* w = OpenWith(qPrintable(model), 134, 174, stepCode);
        // Snapshot taken after opening, so only edits made in the window could change it.
        const QByteArray before = BatchImage(All());
        // Opens the edit's mode first; otherwise the edit would be disabled.
        if (!mode.isEmpty())
            Find<QAbstractButton>(w, qPrintable(mode))->click();
        Type(Find<QLineEdit>(w, qPrintable(edit)), typed);
        QCOMPARE(Text(w, qPrintable(edit)), shown);
        QVERIFY(boxes.shown.isEmpty());
        // Nothing is written before Ok.
        QCOMPARE(BatchImage(All()), before);
        QVERIFY(!frm->Document().CanUndo());
    }

    // Each row types into To first, then From, and checks the values both spin boxes settle on.
    void channelRangeIsClamped_data() {
        QTest::addColumn<QString>("to"); // typed into "To" first; empty types nothing
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("expectedFrom");
        QTest::addColumn<int>("expectedTo");
        // With To at its 108 default, a From of 120 is held at 108.
        QTest::newRow("From 120") << ""
                                  << "120" << 108 << 108;
        // From cannot pass To: after To is set to 50, a From of 120 or 60 becomes 50.
        QTest::newRow("From 120, To 50") << "50"
                                         << "120" << 50 << 50;
        QTest::newRow("From 60, To 50") << "50"
                                        << "60" << 50 << 50;
        QTest::newRow("From 30, To 50") << "50"
                                        << "30" << 30 << 50;
        // Zero is raised to 1. The rows show From kept within 1..To and To within 1..108.
        QTest::newRow("From 0") << ""
                                << "0" << 1 << 108;
        QTest::newRow("To 200") << "200"
                                << "" << 1 << 108;
        // To of 0 becomes 1, leaving the range 1..1.
        QTest::newRow("To 0") << "0"
                              << "" << 1 << 1;
    }
    void channelRangeIsClamped() {
        QFETCH(QString, to);
        QFETCH(QString, from);
        QFETCH(int, expectedFrom);
        QFETCH(int, expectedTo);
        Boxes boxes(Services());
        BatchEditWindow* w = OpenWith();
        // From and To are disabled until the cxChs choice is made.
        Find<QAbstractButton>(w, "cxChs")->click();
        auto* spinFrom = Find<QSpinBox>(w, "cxFrom");
        auto* spinTo = Find<QSpinBox>(w, "cxTo");
        // An empty string skips typing, so that spin box keeps its default.
        if (!to.isEmpty())
            Type(spinTo, to);
        if (!from.isEmpty())
            Type(spinFrom, from);
        QCOMPARE(spinFrom->value(), expectedFrom);
        QCOMPARE(spinTo->value(), expectedTo);
        // Clamping happens without any message box.
        QVERIFY(boxes.shown.isEmpty());
    }

    // Ok writes what the model's fill writes with the same inputs, byte for byte, as one step
    // that undo takes back exactly; the grid refills and the channel edit window reloads.
    void okFillsAsTheModelFillDoes_data() {
        // When true, the test fills every channel first. The Clear Data row then shows which
        // neighbours survive.
        QTest::addColumn<bool>("occupied"); // channels 1..108 in use before
        QTest::addColumn<Steps>("steps");
        // The fill input the window is expected to derive from the steps. BatchFill then computes
        // the expected image from it.
        QTest::addColumn<TBatchInput>("input");
        // A few channels with the exact block each should hold after Ok. This pins the fill
        // itself, not just agreement between window and model.
        QTest::addColumn<Records>("records");
        // Simplex with no tones, wide, high, Epilogue on, every other option off, no name.
        QTest::newRow("simplex ramp")
            << false << Steps{{"cxRx_freq", "145"}, {"cxRx_Step", "0.025"}}
            << With([](TBatchInput& in) {
                   in.RxBegin = 145;
                   in.RxStep = 0.025;
               })
            << Records{{1, QByteArray::fromHex("A05A000000 00FF00FF FF FFFFFFFFFFFF")},
                       {2, QByteArray::fromHex("A45A000000 00FF00FF FF FFFFFFFFFFFF")},
                       {108, QByteArray::fromHex("4C5C000000 00FF00FF FF FFFFFFFFFFFF")}};
        // A step that would leave the band is held at the upper limit, so channels 2 and 108 get
        // the same block.
        QTest::newRow("held at the band edge")
            << false << Steps{{"cxRx_freq", "173.925"}, {"cxRx_Step", "0.05"}}
            << With([](TBatchInput& in) {
                   in.RxBegin = 173.925;
                   in.RxStep = 0.05;
               })
            << Records{{1, QByteArray::fromHex("B46C000000 00FF00FF FF FFFFFFFFFFFF")},
                       {2, QByteArray::fromHex("BC6C000000 00FF00FF FF FFFFFFFFFFFF")},
                       {108, QByteArray::fromHex("BC6C000000 00FF00FF FF FFFFFFFFFFFF")}};
        // Channels 1..3 from 168 MHz in 2 MHz steps, with transmit 5 MHz above. The last channel's
        // transmit frequency is held at the band's top.
        QTest::newRow("excursion held at the upper limit")
            << false << Steps{{"cxChs", ""},      {"cxTo", "3"},    {"cxRx_freq", "168"},
                              {"cxRx_Step", "2"}, {"cxTx_Exc", ""}, {"cxExc_Freq", "5"}}
            << With([](TBatchInput& in) {
                   in.AllChannels = false;
                   in.To = 3;
                   in.RxBegin = 168;
                   in.RxStep = 2;
                   in.TxMode = TBatchTxMode::Excursion;
                   in.Excursion = 5;
               })
            << Records{{1, QByteArray::fromHex("006900 2043 00FF00FF FF FFFFFFFFFFFF")},
                       {3, QByteArray::fromHex("806B00 4041 00FF00FF FF FFFFFFFFFFFF")}};
        // The receive tone starts at list position 48 and walks 2 positions per channel over
        // channels 1..5.
        QTest::newRow("tone walk from 241.8 by 2")
            << false
            << Steps{{"cxChs", ""}, {"cxTo", "5"}, {"cxRx_Dcts", "48"}, {"cxRx_Dcts_step", "2"}}
            << With([](TBatchInput& in) {
                   in.AllChannels = false;
                   in.To = 5;
                   in.RxTone = 48;
                   in.RxToneSpace = 2;
               })
            << Records{{1, QByteArray::fromHex("C05300000001 2F 01 2F FF FFFFFFFFFFFF")},
                       {3, QByteArray::fromHex("C05300000002 01 02 01 FF FFFFFFFFFFFF")}};
        // A receive walk from 250 by 5, with a descending transmit walk from 10 by 3. Rows 3 and 6
        // show where each walk stops.
        QTest::newRow("tone walk held at the end")
            << false << Steps{{"cxChs", ""},           {"cxTo", "6"},          {"cxRx_Dcts", "250"},
                              {"cxRx_Dcts_step", "5"}, {"cxTx_Dcts_self", ""}, {"cxTx_Dcts", "10"},
                              {"cxTx_Dcts_step", "3"}, {"cxTx_Dcts_dec", ""}}
            << With([](TBatchInput& in) {
                   in.AllChannels = false;
                   in.To = 6;
                   in.RxTone = 250;
                   in.RxToneSpace = 5;
                   in.TxToneMode = TBatchTxToneMode::Begin;
                   in.TxTone = 10;
                   in.TxToneSpace = 3;
                   in.TxToneDescending = true;
               })
            << Records{{3, QByteArray::fromHex("C05300000003 67 01 03 FF FFFFFFFFFFFF")},
                       {6, QByteArray::fromHex("C05300000003 69 00 FF FF FFFFFFFFFFFF")}};
        // Every option check box is toggled, and power and width are set to list position 0. The
        // name is typed in lowercase, but the input expects "AB-1", so the window must upper-case
        // it.
        QTest::newRow("TX walk descending, options, name")
            << false << Steps{{"cxChs", ""},     {"cxTo", "2"},        {"cxRx_freq", "150"},
                              {"cxTx_Self", ""}, {"cxTx_Freq", "155"}, {"cxTx_step", "0.0125"},
                              {"cxTx_dec", ""},  {"cxPower", "0"},     {"cxWn", "0"},
                              {"cxComp", ""},    {"cxBclo", ""},       {"cxScrm", ""},
                              {"cxTxRev", ""},   {"cxVox", ""},        {"cxScan", ""},
                              {"cxName", "ab-1"}}
            << With([](TBatchInput& in) {
                   in.AllChannels = false;
                   in.To = 2;
                   in.RxBegin = 150;
                   in.TxMode = TBatchTxMode::Begin;
                   in.TxBegin = 155;
                   in.TxStep = 0.0125;
                   in.TxDescending = true;
                   in.HighPower = false;
                   in.Wide = false;
                   in.Compander = true;
                   in.BusyLock = true;
                   in.Scrambler = true;
                   in.Epilogue = false;
                   in.Vox = true;
                   in.ScanAdd = true;
                   in.Name = QStringLiteral("AB-1");
               })
            << Records{{2, QByteArray::fromHex("C05D00 1E43 00FF00FF 04 0E0F0B01FFFF")}};
        // The name is typed lowercase as "xyz" and expected uppercase. cxUse_Chs sets
        // NameByNumber, and channels 12 and 108 show their blocks.
        QTest::newRow("named by channel number")
            << false << Steps{{"cxName", "xyz"}, {"cxUse_Chs", ""}} << With([](TBatchInput& in) {
                   in.Name = QStringLiteral("XYZ");
                   in.NameByNumber = true;
               })
            << Records{{12, QByteArray::fromHex("C05300000000FF00FFFF 0102FFFFFFFF")},
                       {108, QByteArray::fromHex("C05300000000FF00FFFF 010008FFFFFF")}};
        // The frequency and name typed after cxClear are absent from the input, so Clear Data
        // leaves them unused. Channels 5..9 are blanked to FF while 4 and 10 keep the earlier
        // fill.
        QTest::newRow("Clear Data 5 to 9")
            << true << Steps{{"cxChs", ""},   {"cxFrom", "5"},      {"cxTo", "9"},
                             {"cxClear", ""}, {"cxRx_freq", "160"}, {"cxName", "GONE"}}
            << With([](TBatchInput& in) {
                   in.AllChannels = false;
                   in.From = 5;
                   in.To = 9;
                   in.ClearData = true;
               })
            << Records{{4, QByteArray::fromHex("405B000000 00FF00FF FF 04FFFFFFFFFF")},
                       {5, QByteArray(16, '\xFF')},
                       {9, QByteArray(16, '\xFF')},
                       {10, QByteArray::fromHex("405B000000 00FF00FF FF 0100FFFFFFFF")}};
    }
    // Applies the row's steps, presses Ok and compares the whole image with BatchFill's result on
    // a copy. It then checks the refresh, undo and redo paths.
    void okFillsAsTheModelFillDoes() {
        QFETCH(bool, occupied);
        QFETCH(Steps, steps);
        QFETCH(TBatchInput, input);
        QFETCH(Records, records);
        Boxes boxes(Services());
        UseModel("5N56", 134, 174);
        if (occupied)
            BatchFill(All(), With([](TBatchInput& in) {
                          in.RxBegin = 146;
                          in.NameByNumber = true;
                      }));
        // Marking the document saved here lets the test expect Modified to be false again after
        // Undo.
        frm->Document().MarkSaved();
        BatchEditWindow* w = OpenWith();
        QVERIFY(w);
        const QByteArray before = BatchImage(All());
        // Expected result is computed on a copy, leaving the live document as the window will find
        // it.
        TALL expected = All();
        BatchFill(expected, input);
        // Guards against a row whose expected fill changes nothing. Otherwise the later comparison
        // would pass even if Ok did nothing.
        QVERIFY(BatchImage(expected) != before);

        for (const Step& step : steps)
            Apply(w, step);
        QCOMPARE(BatchImage(All()), before); // nothing before Ok
        gLog.clear();
        QTest::mouseClick(Find<QPushButton>(w, "btnOk"), Qt::LeftButton);

        // The images are compared as hex, so a failure prints readable bytes.
        QCOMPARE(BatchImage(All()).toHex(), BatchImage(expected).toHex());
        // On a mismatch, the message gives the channel and its actual block in spaced hex.
        for (const auto& [channel, bytes] : records)
            QVERIFY2(Record(All(), channel) == bytes,
                     qPrintable(QStringLiteral("%1: %2").arg(channel).arg(
                         QString::fromLatin1(Record(All(), channel).toHex(' ')))));
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(frm->Document().Modified());
        // Ok must ask both the grid double and the channel edit double to refresh.
        QVERIFY(Told(ChildKind::ChInfo));
        QVERIFY(Told(ChildKind::InfoEdit));
        // Only the start of the undo text is checked; the channel range after it varies by row.
        QVERIFY(frm->Document().UndoText().startsWith(QStringLiteral("Batch Channel Edit ")));
        QVERIFY(ChildWindow(ChildKind::Batch)); // Ok leaves the window open for the next fill

        // Undo must restore the exact bytes from before Ok. No further undo may remain, showing
        // that the whole fill was one step.
        frm->DoCommand(Command::Undo);
        QCOMPARE(BatchImage(All()).toHex(), before.toHex());
        QVERIFY(!frm->Document().CanUndo()); // one Ok, one step
        QVERIFY(!frm->Document().Modified());
        // Redo must write the same bytes again.
        frm->DoCommand(Command::Redo);
        QCOMPARE(BatchImage(All()).toHex(), BatchImage(expected).toHex());
    }

    // Nothing is written, no step recorded and no window told to refresh.
    void okWritesNothing_data() {
        // Each row holds steps that make Ok refuse, and how many message boxes it may show.
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("errorBoxes");
        // A reversed range is refused without any box.
        QTest::newRow("To below From")
            << Steps{{"cxChs", ""}, {"cxFrom", "50"}, {"cxTo", "20"}} << 0;
        // Non-whole tone spacings, such as "1.5" or "2.", each bring one box of kind 0.
        QTest::newRow("RX space not a whole number") << Steps{{"cxRx_Dcts_step", "1.5"}} << 1;
        QTest::newRow("TX space not a whole number")
            << Steps{{"cxTx_Dcts_self", ""}, {"cxTx_Dcts_step", "2."}} << 1;
    }
    void okWritesNothing() {
        QFETCH(Steps, steps);
        QFETCH(int, errorBoxes);
        Boxes boxes(Services());
        BatchEditWindow* w = OpenWith();
        const QByteArray before = BatchImage(All());
        for (const Step& step : steps)
            Apply(w, step);
        // The grid refresh must not happen. Told(ChildKind::ChInfo) is checked after the click.
        gLog.clear();
        QTest::mouseClick(Find<QPushButton>(w, "btnOk"), Qt::LeftButton);
        QCOMPARE(BatchImage(All()), before);
        QVERIFY(!frm->Document().CanUndo());
        QVERIFY(!frm->Document().Modified());
        QCOMPARE(boxes.shown.size(), errorBoxes);
        // Every box that does appear must be of kind 0.
        for (const Box& box : boxes.shown)
            QCOMPARE(box.kind, 0);
        QVERIFY(!Told(ChildKind::ChInfo));
    }

    // Random tones come from the fill's own generator: never the last entry, and a transmit tone
    // that follows the receive tone is the same tone.
    void randomTonesFollowTheReceiveTone() {
        // All channels are filled with random receive tones. The transmit tone follows the receive
        // tone because the transmit choices keep their defaults.
        BatchEditWindow* w = OpenWith();
        Find<QAbstractButton>(w, "cxRx_Ran")->click();
        QTest::mouseClick(Find<QPushButton>(w, "btnOk"), Qt::LeftButton);
        QSet<int> drawn;
        // Each memory channel is decoded; DecodeChannel must succeed for every one of them.
        for (int n = 1; n <= kMemoryChannels; ++n) {
            TChannel ch;
            QVERIFY(DecodeChannel(All(), n, ch));
            QCOMPARE(ch.TxTone, ch.RxTone);
            // Drawn tones stay within 0..261.
            QVERIFY(ch.RxTone >= 0 && ch.RxTone < 262);
            drawn.insert(ch.RxTone);
        }
        // More than one distinct tone must appear, so the draw is not stuck on a single value.
        QVERIFY(drawn.size() > 1);
    }

    // A model change, its undo and its redo each bring another band: the begin frequencies take
    // its range, every other input stays as typed.
    void reloadAppliesTheBandOfUndo() {
        BatchEditWindow* w = OpenWith();
        Apply(w, {"cxRx_freq", "150"});
        Apply(w, {"cxRx_Step", "0.025"});
        // The model change is made through Document().Edit, so it becomes an undoable step that
        // the open window hears about.
        frm->Document().Edit(QStringLiteral("model"), [this] { UseModel("5N45", 400, 480); });
        // The typed 150 is clamped into the new band of 400..480 and becomes 400. The step of
        // 0.025 is kept.
        QCOMPARE(Text(w, "cxRx_freq"), QStringLiteral("400.00000"));
        QCOMPARE(Text(w, "cxRx_Step"), QStringLiteral("0.02500"));
        frm->DoCommand(Command::Undo);
        // Undo restores the 134..174 band, and the 400 then shown is clamped down to 174, not back
        // to the typed 150.
        QCOMPARE(Text(w, "cxRx_freq"), QStringLiteral("174.00000"));
        frm->DoCommand(Command::Redo);
        QCOMPARE(Text(w, "cxRx_freq"), QStringLiteral("400.00000"));
        // The transmit begin frequency is clamped into the band in the same way.
        QCOMPARE(Text(w, "cxTx_Freq"), QStringLiteral("400.00000"));
        QCOMPARE(Text(w, "cxRx_Step"), QStringLiteral("0.02500"));
        frm->DoCommand(Command::Undo);
        QCOMPARE(Text(w, "cxRx_freq"), QStringLiteral("174.00000"));
        QCOMPARE(Text(w, "cxRx_Step"), QStringLiteral("0.02500"));
    }

    // In Chinese the captions, "None" and the two option lists change; the tones read as numbers
    // and the positions store the same bytes.
    void chineseTranslatesTheWindow() {
        // Both language files are copied into the rig's folder, since the catalogue is read from
        // there.
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        // Language index and name are set before LoadCurrentLanguage, which reads them from
        // AppSettings.
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        // Opened after the language change, so the window is built with the Chinese texts.
        BatchEditWindow* w = OpenWith();
        QCOMPARE(w->windowTitle(), QStringLiteral("批量信道编辑"));
        QCOMPARE(Find<QGroupBox>(w, "gbRxTone")->title(), QStringLiteral("接收亚音："));
        QCOMPARE(Find<QAbstractButton>(w, "btnOk")->text(), QStringLiteral("确定(&O)"));
        auto* tones = Find<QComboBox>(w, "cxTx_Dcts");
        QCOMPARE(tones->itemText(0), QStringLiteral("无"));
        // Tone entries stay numeric, and the list's last position, 262, holds the final code.
        QCOMPARE(tones->itemText(1), QStringLiteral("67.0"));
        QCOMPARE(tones->itemText(262), QStringLiteral("D754I"));
        QCOMPARE(Text(w, "cxPower"), QStringLiteral("高功率"));
        QCOMPARE(Text(w, "cxWn"), QStringLiteral("宽带"));
        Apply(w, {"cxChs", ""});
        Apply(w, {"cxTo", "1"});
        // Tone position 9 is chosen by index, so the stored block matches what the same position
        // stores in English.
        Apply(w, {"cxRx_Dcts", "9"});
        QTest::mouseClick(Find<QPushButton>(w, "btnOk"), Qt::LeftButton);
        QCOMPARE(Record(All(), 1).toHex(' '),
                 QByteArray::fromHex("C053000000 01080108 FF FFFFFFFFFFFF").toHex(' '));
        // Undo text is the translated title followed by the from–to channel range.
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("批量信道编辑 1–1"));
    }
};

KX5N_TEST_MAIN(TestBatch)
#include "tst_batch.moc"
