/*
 * Builds the batch channel edit window, whose controls choose a channel range and how frequencies,
 * tones and options are filled across it. The constructor makes the controls, lays them out, then
 * sets which are enabled; toggling any mode button reruns ApplyEnabling. Frequency edits are
 * re-entered against their ranges when editing ends, and the two begin edits again when the
 * document's band limits change. Ok re-enters every edit, reads all controls into a TBatchInput
 * and hands it to BatchFill inside one named step of the document's Edit.
 */
#include "BatchEditWindow.h"

#include "ChannelControls.h"
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "ProgramSettings.h"
#include "TALL.h"
#include "common/ConfigDocument.h"
#include "common/FormControls.h"
#include "common/TranslateForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace kx5n {

namespace {

// The lowest channel number any range here offers; the spin edits run from it to kMemoryChannels,
// and an All fill starts at it.
constexpr int kFirstChannel = 1;
// The space edits show a whole number.
const QString kNoSpace = QStringLiteral("0");

// A spin edit that takes any typed number and clamps it to its range when the edit ends. A plain
// spin box refuses the keystroke that leaves the range, so "120" would stop at "12".
class ClampingSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Only digits can be typed, after trimming: "12a" or "1 2" is refused outright. A number
    // outside minimum()..maximum(), or one too long for an int, is Intermediate rather than
    // Invalid, so the keystroke stays and fixup settles it when editing ends. Example with a range
    // of 1..50: "1", "12" and "120" are each kept as typed.
    QValidator::State validate(QString& input, int& pos) const override {
        (void)pos;
        const QString text = input.trimmed();
        if (text.isEmpty())
            return QValidator::Intermediate;
        if (!std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
            return QValidator::Invalid;
        bool ok = false;
        const int v = text.toInt(&ok);
        return ok && v >= minimum() && v <= maximum() ? QValidator::Acceptable
                                                      : QValidator::Intermediate;
    }
    // Called when the text is not Acceptable as editing ends, and by interpretText; it replaces
    // the text with the nearest number in range. Example with 1..50: "120" becomes "50" and "0"
    // becomes "1".
    void fixup(QString& input) const override {
        const QString text = input.trimmed();
        if (text.isEmpty())
            return; // the spin edit keeps its value
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        // Digits too many for a number are above any range.
        const qlonglong clamped = ok ? std::clamp<qlonglong>(v, minimum(), maximum()) : maximum();
        input = QString::number(clamped);
    }
};

// TranslateForm finds a caption by the component's objectName, so each name given to these helpers
// is the key its text is looked up under.
QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Every channel spin edit is a ClampingSpin over the whole channel range, so a number typed past
// the range is clamped instead of cut short.
QSpinBox* MakeSpin(QWidget* parent, const char* name, int value) {
    auto* spin = new ClampingSpin(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(kFirstChannel, kMemoryChannels);
    spin->setValue(value);
    return spin;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& caption) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

// Makes the buttons one exclusive choice, the first of them chosen.
void Choice(QWidget* owner, std::initializer_list<QRadioButton*> buttons) {
    // The group is parented to owner, which deletes it, while the buttons keep their parents and
    // layouts. buttons must not be empty, because its first entry is dereferenced.
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* button : buttons)
        group->addButton(button);
    (*buttons.begin())->setChecked(true);
}

// The trailing stretch keeps the buttons packed at the left of their grid cell instead of
// spreading them across it.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    return row;
}

// A whole number as the fill reads a space; anything else ends the fill before it writes.
int WholeNumber(const QLineEdit* edit) {
    // A ConvertError thrown here leaves Input() and so stops the fill. Example: " 5 " gives 5,
    // while "5.0" throws, and the message quotes the untrimmed text.
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(edit->text()));
    return v;
}

// An entered frequency edit's value; a text that is none reads as NaN, which the fill enters
// as the range's minimum, as the edit itself would.
double FreqValue(const QLineEdit* edit) {
    // ParseDecimal reports a bad text only by throwing ConvertError, so it is caught here and
    // Input can read all five frequency edits without a try of its own.
    try {
        return ParseDecimal(edit->text());
    } catch (const ConvertError&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

} // namespace

// The order matters: LayOut places controls that BuildControls made, and ApplyEnabling reads the
// radios that Choice checked, so it runs last.
BatchEditWindow::BatchEditWindow(const TUiContext& context, QWidget* parent)
    : ChildForm(context, parent) {
    // This name is the section of the language file that TranslateForm reads this window's texts
    // from.
    setObjectName(QStringLiteral("fBatch"));
    setWindowTitle(QStringLiteral("Batch Channel Edit"));
    BuildControls();
    LayOut();
    ApplyEnabling();
}

// ConnectControls comes after the three builders because it connects and lists controls from every
// one of them.
void BatchEditWindow::BuildControls() {
    BuildRangeAndFrequencies();
    BuildToneGroups();
    BuildOptions();
    ConnectControls();
}

// The range and the two frequency groups.
void BatchEditWindow::BuildRangeAndFrequencies() {
    gbBound = MakeGroup(this, "gbBound", QStringLiteral("Bound:"));
    cxAll = MakeRadio(gbBound, "cxAll", QStringLiteral("All Channel"));
    cxChs = MakeRadio(gbBound, "cxChs", QStringLiteral("Channel"));
    LaFrom = MakeLabel(gbBound, "LaFrom", QStringLiteral("From"));
    // The range starts as the whole memory, from the first channel to kMemoryChannels.
    cxFrom = MakeSpin(gbBound, "cxFrom", kFirstChannel);
    LaTo = MakeLabel(gbBound, "LaTo", QStringLiteral("To"));
    cxTo = MakeSpin(gbBound, "cxTo", kMemoryChannels);
    cxClear = MakeCheck(gbBound, "cxClear", QStringLiteral("Clear Data"));
    // All Channel starts chosen, so From and To start disabled.
    Choice(this, {cxAll, cxChs});

    gbRxFreq = MakeGroup(this, "gbRxFreq", QStringLiteral("RX Frequency:"));
    LaRx_freq = MakeLabel(gbRxFreq, "LaRx_freq", QStringLiteral("Begin Freq.(MHz)"));
    cxRx_freq = MakeNumberEdit(gbRxFreq, "cxRx_freq");
    LaRx_Step = MakeLabel(gbRxFreq, "LaRx_Step", QStringLiteral("Step Freq.(MHz)"));
    cxRx_Step = MakeNumberEdit(gbRxFreq, "cxRx_Step");
    // ASC and DESC get a button group of their own, separate from the mode radios in the same
    // frame, so direction and mode are chosen independently.
    cxRx_asc = MakeRadio(gbRxFreq, "cxRx_asc", QStringLiteral("ASC"));
    cxRx_dec = MakeRadio(gbRxFreq, "cxRx_dec", QStringLiteral("DESC"));
    Choice(this, {cxRx_asc, cxRx_dec});

    gbTxFreq = MakeGroup(this, "gbTxFreq", QStringLiteral("TX Frequency:"));
    cxTx_def = MakeRadio(gbTxFreq, "cxTx_def", QStringLiteral("Default"));
    cxTx_Exc = MakeRadio(gbTxFreq, "cxTx_Exc", QStringLiteral("Excursion Freq.(MHz)"));
    cxExc_Freq = MakeNumberEdit(gbTxFreq, "cxExc_Freq");
    cxDup_add = MakeRadio(gbTxFreq, "cxDup_add", QStringLiteral("+Dup"));
    cxDup_Dec = MakeRadio(gbTxFreq, "cxDup_Dec", QStringLiteral("-Dup"));
    cxTx_Self = MakeRadio(gbTxFreq, "cxTx_Self", QStringLiteral("Begin Freq.(MHz)"));
    cxTx_Freq = MakeNumberEdit(gbTxFreq, "cxTx_Freq");
    LaTx_step = MakeLabel(gbTxFreq, "LaTx_step", QStringLiteral("Step Freq.(MHz)"));
    cxTx_step = MakeNumberEdit(gbTxFreq, "cxTx_step");
    cxTx_asc = MakeRadio(gbTxFreq, "cxTx_asc", QStringLiteral("ASC"));
    cxTx_dec = MakeRadio(gbTxFreq, "cxTx_dec", QStringLiteral("DESC"));
    // Three separate choices share this frame: the transmit mode, the duplex sign and the
    // direction. Each pair or triple is exclusive only within itself.
    Choice(this, {cxTx_def, cxTx_Exc, cxTx_Self});
    Choice(this, {cxDup_add, cxDup_Dec});
    Choice(this, {cxTx_asc, cxTx_dec});
}

// The receive and transmit tone groups.
void BatchEditWindow::BuildToneGroups() {
    gbRxTone = MakeGroup(this, "gbRxTone", QStringLiteral("RX QT/DQT:"));
    LaRx_Dcts = MakeLabel(gbRxTone, "LaRx_Dcts", QStringLiteral("Begin"));
    // Both tone lists hold the same texts, and Input reads their currentIndex, so an index is a
    // position in ToneTexts.
    cxRx_Dcts = MakeList(gbRxTone, "cxRx_Dcts", ToneTexts());
    cxRx_Ran = MakeCheck(gbRxTone, "cxRx_Ran", QStringLiteral("Random"));
    LaRx_Dcts_step = MakeLabel(gbRxTone, "LaRx_Dcts_step", QStringLiteral("Space"));
    cxRx_Dcts_step = MakeNumberEdit(gbRxTone, "cxRx_Dcts_step");
    cxRx_Dcts_asc = MakeRadio(gbRxTone, "cxRx_Dcts_asc", QStringLiteral("ASC"));
    cxRx_Dcts_dec = MakeRadio(gbRxTone, "cxRx_Dcts_dec", QStringLiteral("DESC"));
    Choice(this, {cxRx_Dcts_asc, cxRx_Dcts_dec});

    gbTxTone = MakeGroup(this, "gbTxTone", QStringLiteral("TX QT/DQT:"));
    cxTx_Dcts_def = MakeRadio(gbTxTone, "cxTx_Dcts_def", QStringLiteral("Default"));
    cxTx_Dcts_self = MakeRadio(gbTxTone, "cxTx_Dcts_self", QStringLiteral("Begin"));
    cxTx_Dcts = MakeList(gbTxTone, "cxTx_Dcts", ToneTexts());
    cxTx_ran = MakeCheck(gbTxTone, "cxTx_ran", QStringLiteral("Random"));
    LaTx_Dcts_step = MakeLabel(gbTxTone, "LaTx_Dcts_step", QStringLiteral("Space"));
    cxTx_Dcts_step = MakeNumberEdit(gbTxTone, "cxTx_Dcts_step");
    cxTx_Dcts_asc = MakeRadio(gbTxTone, "cxTx_Dcts_asc", QStringLiteral("ASC"));
    cxTx_Dcts_dec = MakeRadio(gbTxTone, "cxTx_Dcts_dec", QStringLiteral("DESC"));
    Choice(this, {cxTx_Dcts_def, cxTx_Dcts_self});
    Choice(this, {cxTx_Dcts_asc, cxTx_Dcts_dec});
    for (QComboBox* list : {cxRx_Dcts, cxTx_Dcts}) {
        // The drop-down shows twenty rows at a time and scrolls through the rest.
        list->setMaxVisibleItems(20);
        // Only "None" is a word; the tones read alike in every language.
        list->setProperty("tag", kTagFirstOnly);
    }
}

// The channel options, the name and the buttons.
void BatchEditWindow::BuildOptions() {
    // The options have no caption of their own; the frame keeps them together.
    gbOptions = MakeGroup(this, "gbOptions", QString());
    LaPower = MakeLabel(gbOptions, "LaPower", QStringLiteral("TX Power"));
    cxPower = MakeList(gbOptions, "cxPower", {QStringLiteral("Low"), QStringLiteral("High")});
    LaWn = MakeLabel(gbOptions, "LaWn", QStringLiteral("W/N"));
    bandwidthList = MakeList(gbOptions, "cxWn", {QStringLiteral("Narrow"), QStringLiteral("Wide")});
    // Index 1 is High and Wide. Input reads both lists by index, so their items must stay in the
    // order Low/High and Narrow/Wide.
    cxPower->setCurrentIndex(1);
    bandwidthList->setCurrentIndex(1);
    cxComp = MakeCheck(gbOptions, "cxComp", QStringLiteral("Compander"));
    busyLockout = MakeCheck(gbOptions, "cxBclo", QStringLiteral("Busy Lock"));
    cxScrm = MakeCheck(gbOptions, "cxScrm", QStringLiteral("Scrambler"));
    cxTxRev = MakeCheck(gbOptions, "cxTxRev", QStringLiteral("Epilogue"));
    cxVox = MakeCheck(gbOptions, "cxVox", QStringLiteral("Vox"));
    cxScan = MakeCheck(gbOptions, "cxScan", QStringLiteral("Scan Add"));
    // Epilogue is the only option check box that starts checked.
    cxTxRev->setChecked(true);
    LaName = MakeLabel(gbOptions, "LaName", QStringLiteral("Name"));
    cxName = new QLineEdit(gbOptions);
    cxName->setObjectName(QStringLiteral("cxName"));
    // The length limit is the stored name length, so a longer name can be neither typed nor
    // pasted.
    cxName->setMaxLength(kChannelNameLength);
    // No key filter: characters without a name code are stored as blanks.
    KeepUpperCase(cxName);
    cxUse_Chs = MakeCheck(gbOptions, "cxUse_Chs", QStringLiteral("Use Channel"));

    // The ampersand marks each button's Alt shortcut letter; btnOkClick removes such a mark when
    // it copies a caption into the step's label.
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
}

// What the edits, the choices and the buttons do.
void BatchEditWindow::ConnectControls() {
    // These two lists are what eventFilter checks and what btnOkClick re-enters. An edit left out
    // of them gets neither key filtering nor a final entry on Ok.
    freqEdits_ = {cxRx_freq, cxRx_Step, cxExc_Freq, cxTx_Freq, cxTx_step};
    spaceEdits_ = {cxRx_Dcts_step, cxTx_Dcts_step};
    for (QLineEdit* edit : freqEdits_) {
        // Every frequency edit starts at zero. FormShow later writes the band's lower limit into
        // the two begin edits.
        edit->setText(FormatFreq(0));
        edit->installEventFilter(this);
        // The lambda passes the edit itself, so one handler serves all five edits and picks the
        // range from which edit it is given.
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { cxRx_freqPropertiesEditValueChanged(edit); });
    }
    for (QLineEdit* edit : spaceEdits_) {
        edit->setText(kNoSpace);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { SpaceEditingFinished(edit); });
    }
    // Only the end of From's editing compares the pair; From is lowered to To if it passed it.
    connect(cxFrom, &QSpinBox::editingFinished, this, &BatchEditWindow::cxFromPropertiesValidate);
    // toggled fires for the button switched off as well as the one switched on, and ApplyEnabling
    // recomputes every state from scratch, so the double call is harmless.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             cxAll, cxChs, cxClear, cxTx_def, cxTx_Exc, cxTx_Self, cxRx_Ran, cxTx_Dcts_def,
             cxTx_Dcts_self, cxTx_ran})
        connect(button, &QAbstractButton::toggled, this, &BatchEditWindow::ApplyEnabling);
    connect(btnOk, &QPushButton::clicked, this, &BatchEditWindow::btnOkClick);
    // Cancel closes the frame without reading any control or touching the document.
    connect(btnCancel, &QPushButton::clicked, this, &ChildForm::CloseFrame);
}

// LayOutGroups runs last and gives the window a top-to-bottom layout ending in a row of push
// buttons, which is the shape FitInto can wrap in a scroll area.
void BatchEditWindow::LayOut() {
    LayOutRangeAndFrequencies();
    LayOutTonesAndOptions();
    LayOutGroups();
}

// The range and the frequency groups inside their frames.
void BatchEditWindow::LayOutRangeAndFrequencies() {
    // Four columns: labels in 0 and 2, stretched spin edits in 1 and 3. The empty stretched row 3
    // takes spare height, so the controls stay at the top of the frame.
    auto* bound = new QGridLayout(gbBound);
    bound->addWidget(cxAll, 0, 0, 1, 2);
    bound->addWidget(cxChs, 0, 2, 1, 2);
    bound->addWidget(LaFrom, 1, 0);
    bound->addWidget(cxFrom, 1, 1);
    bound->addWidget(LaTo, 1, 2);
    bound->addWidget(cxTo, 1, 3);
    bound->addWidget(cxClear, 2, 0, 1, 4);
    bound->setColumnStretch(1, 1);
    bound->setColumnStretch(3, 1);
    bound->setRowStretch(3, 1);
    // Buddies do two jobs: a label's shortcut focuses its field, and ApplyEnabling greys each
    // label together with its buddy.
    LaFrom->setBuddy(cxFrom);
    LaTo->setBuddy(cxTo);

    auto* rxFreq = new QGridLayout(gbRxFreq);
    rxFreq->addWidget(LaRx_freq, 0, 0);
    rxFreq->addWidget(cxRx_freq, 0, 1);
    rxFreq->addWidget(LaRx_Step, 1, 0);
    rxFreq->addWidget(cxRx_Step, 1, 1);
    // The direction radios sit in column 1, under the edits they apply to, not under the labels.
    rxFreq->addLayout(Row({cxRx_asc, cxRx_dec}), 2, 1);
    rxFreq->setColumnStretch(1, 1);
    rxFreq->setRowStretch(3, 1);
    LaRx_freq->setBuddy(cxRx_freq);
    LaRx_Step->setBuddy(cxRx_Step);

    auto* txFreq = new QGridLayout(gbTxFreq);
    txFreq->addWidget(cxTx_def, 0, 0, 1, 2);
    txFreq->addWidget(cxTx_Exc, 1, 0);
    txFreq->addWidget(cxExc_Freq, 1, 1);
    txFreq->addLayout(Row({cxDup_add, cxDup_Dec}), 2, 1);
    txFreq->addWidget(cxTx_Self, 3, 0);
    txFreq->addWidget(cxTx_Freq, 3, 1);
    txFreq->addWidget(LaTx_step, 4, 0);
    txFreq->addWidget(cxTx_step, 4, 1);
    txFreq->addLayout(Row({cxTx_asc, cxTx_dec}), 5, 1);
    txFreq->setColumnStretch(1, 1);
    txFreq->setRowStretch(6, 1);
    // The step belongs to the begin frequency: it sits indented under its button.
    LaTx_step->setIndent(20);
    LaTx_step->setBuddy(cxTx_step);
}

// The tone groups and the options inside their frames.
void BatchEditWindow::LayOutTonesAndOptions() {
    auto* rxTone = new QGridLayout(gbRxTone);
    rxTone->addWidget(LaRx_Dcts, 0, 0);
    rxTone->addWidget(cxRx_Dcts, 0, 1);
    rxTone->addWidget(cxRx_Ran, 1, 1);
    rxTone->addWidget(LaRx_Dcts_step, 2, 0);
    rxTone->addWidget(cxRx_Dcts_step, 2, 1);
    rxTone->addLayout(Row({cxRx_Dcts_asc, cxRx_Dcts_dec}), 3, 1);
    rxTone->setColumnStretch(1, 1);
    rxTone->setRowStretch(4, 1);
    LaRx_Dcts->setBuddy(cxRx_Dcts);
    LaRx_Dcts_step->setBuddy(cxRx_Dcts_step);

    auto* txTone = new QGridLayout(gbTxTone);
    txTone->addWidget(cxTx_Dcts_def, 0, 0, 1, 2);
    txTone->addWidget(cxTx_Dcts_self, 1, 0);
    txTone->addWidget(cxTx_Dcts, 1, 1);
    txTone->addWidget(cxTx_ran, 2, 1);
    txTone->addWidget(LaTx_Dcts_step, 3, 0);
    txTone->addWidget(cxTx_Dcts_step, 3, 1);
    txTone->addLayout(Row({cxTx_Dcts_asc, cxTx_Dcts_dec}), 4, 1);
    txTone->setColumnStretch(1, 1);
    txTone->setRowStretch(5, 1);
    // The same indent as the transmit frequency step, and for the same reason: the step belongs to
    // Begin.
    LaTx_Dcts_step->setIndent(20);
    LaTx_Dcts_step->setBuddy(cxTx_Dcts_step);

    auto* options = new QGridLayout(gbOptions);
    options->addWidget(LaPower, 0, 0);
    options->addWidget(cxPower, 0, 1);
    options->addWidget(LaWn, 0, 2);
    options->addWidget(bandwidthList, 0, 3);
    // Two columns of check boxes, under the two lists.
    QCheckBox* const checks[] = {cxComp, busyLockout, cxScrm, cxTxRev, cxVox, cxScan};
    int i = 0;
    for (QCheckBox* box : checks) {
        // i runs from 0 to 5. Row 1 + i/2 gives rows 1 to 3, and column i%2*2 gives 0 or 2, each
        // box spanning two columns. For example, cxTxRev (i=3) lands at row 2, column 2.
        options->addWidget(box, 1 + i / 2, i % 2 * 2, 1, 2);
        ++i;
    }
    // The name row is 4, right after the three rows of check boxes.
    options->addWidget(LaName, 4, 0);
    options->addWidget(cxName, 4, 1);
    options->addWidget(cxUse_Chs, 4, 2, 1, 2);
    options->setColumnStretch(1, 1);
    options->setColumnStretch(3, 1);
    options->setRowStretch(5, 1);
    LaPower->setBuddy(cxPower);
    LaWn->setBuddy(bandwidthList);
    LaName->setBuddy(cxName);
    // The options are made last but stand beside the range: Tab reaches them after the range.
    TabInOrder({cxClear, cxPower, bandwidthList, cxComp, busyLockout, cxScrm, cxTxRev, cxVox,
                cxScan, cxName, cxUse_Chs});
}

// The frames and the buttons in the window.
void BatchEditWindow::LayOutGroups() {
    // Receive on the left, transmit on the right; the range and the options head the window.
    auto* groups = new QGridLayout;
    // Each frame fills one cell; the two equal column stretches split extra width evenly between
    // the left and right sides.
    groups->addWidget(gbBound, 0, 0);
    groups->addWidget(gbOptions, 0, 1);
    groups->addWidget(gbRxFreq, 1, 0);
    groups->addWidget(gbTxFreq, 1, 1);
    groups->addWidget(gbRxTone, 2, 0);
    groups->addWidget(gbTxTone, 2, 1);
    groups->setColumnStretch(0, 1);
    groups->setColumnStretch(1, 1);

    // The leading stretch pushes Ok and Cancel to the right edge.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
}

// lists is true, so combo items are translated too, the tone lists only in their first item, by
// their tag. The begin edits get the lower limit as text, then ApplyBandRange stores the limits
// and re-enters both edits against them.
void BatchEditWindow::FormShow() {
    TranslateIfChosen(this, context_.Settings, context_.Catalogue, true);
    for (QLineEdit* edit : {cxRx_freq, cxTx_Freq})
        edit->setText(FormatFreq(Config().LowerLimit));
    ApplyBandRange();
    PlaceInWorkspace();
}

// Only a model change in a shown window whose band limits differ from the stored ones re-enters
// the begin edits. Any other change leaves what the user typed alone.
void BatchEditWindow::ShowChange(const TConfigChange& change) {
    if (change.Model && Shown() &&
        (Config().LowerLimit != bandLower_ || Config().UpperLimit != bandUpper_))
        ApplyBandRange();
}

// bandLower_ and bandUpper_ serve both as the range the begin edits are entered against and as
// what ShowChange compares to, so they are stored before the edits are re-entered.
void BatchEditWindow::ApplyBandRange() {
    bandLower_ = Config().LowerLimit;
    bandUpper_ = Config().UpperLimit;
    for (QLineEdit* edit : {cxRx_freq, cxTx_Freq})
        cxRx_freqPropertiesEditValueChanged(edit);
}

// Every enabled state follows from the radios and check boxes alone, so repeated calls in any
// order give the same result.
void BatchEditWindow::ApplyEnabling() {
    const bool range = cxChs->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cxFrom, cxTo})
        w->setEnabled(range);
    const bool excursion = cxTx_Exc->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cxExc_Freq, cxDup_add, cxDup_Dec})
        w->setEnabled(excursion);
    const bool txBegin = cxTx_Self->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cxTx_Freq, cxTx_step, cxTx_asc, cxTx_dec})
        w->setEnabled(txBegin);
    // Receiving has no Default mode, so only Random disables its walk fields.
    const bool rxWalk = !cxRx_Ran->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{cxRx_Dcts, cxRx_Dcts_step, cxRx_Dcts_asc, cxRx_Dcts_dec})
        w->setEnabled(rxWalk);
    const bool txTone = cxTx_Dcts_self->isChecked();
    cxTx_ran->setEnabled(txTone);
    // Example: with Default chosen, Random and the walk fields are grey even if Random is checked.
    // Choosing Begin then enables Random, but the walk fields stay grey while it is checked.
    const bool txWalk = txTone && !cxTx_ran->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{cxTx_Dcts, cxTx_Dcts_step, cxTx_Dcts_asc, cxTx_Dcts_dec})
        w->setEnabled(txWalk);
    // A label reads as part of its field: grey when the field is.
    for (QLabel* label : findChildren<QLabel*>()) {
        // isEnabledTo(this) looks only at the buddy and its parents up to this window, so a label
        // follows the states set above regardless of the window's own enabled state.
        if (label->buddy() != nullptr)
            label->setEnabled(label->buddy()->isEnabledTo(this));
    }
}

// The two begin edits are entered against the band limits; the steps and the excursion against
// 0..kBatchMaxStepMHz. EnterBatchFreq gets the document, the parsed value and the range, and its
// result is written back formatted. Example: an emptied step edit takes lo, which is 0.
void BatchEditWindow::cxRx_freqPropertiesEditValueChanged(QLineEdit* edit) {
    const bool begin = edit == cxRx_freq || edit == cxTx_Freq;
    const double lo = begin ? bandLower_ : 0.0;
    const double hi = begin ? bandUpper_ : kBatchMaxStepMHz;
    // Empty is the minimum; not a number counts as below it. No message either way.
    const QString typed = edit->text().trimmed();
    const double f = typed.isEmpty() ? lo : FreqValue(edit);
    edit->setText(FormatFreq(EnterBatchFreq(Config(), f, lo, hi)));
}

void BatchEditWindow::SpaceEditingFinished(QLineEdit* edit) {
    // An emptied space is no space; anything else stays for the fill to judge.
    if (edit->text().trimmed().isEmpty())
        edit->setText(kNoSpace);
}

// Example: with From 90 and To 50, From becomes 50. To is never moved here.
void BatchEditWindow::cxFromPropertiesValidate() {
    // The spin edit has clamped the typed value to 1..108; the range cannot start after its end.
    if (cxFrom->value() > cxTo->value())
        cxFrom->setValue(cxTo->value());
}

// Every control is read, enabled or not, and the modes tell the fill which values it uses.
// Frequencies that are no number arrive as NaN.
TBatchInput BatchEditWindow::Input() const {
    TBatchInput in;
    in.AllChannels = cxAll->isChecked();
    in.From = cxFrom->value();
    in.To = cxTo->value();
    in.ClearData = cxClear->isChecked();

    in.RxBegin = FreqValue(cxRx_freq);
    in.RxStep = FreqValue(cxRx_Step);
    in.RxDescending = cxRx_dec->isChecked();

    // The transmit radios form one exclusive choice; with neither Excursion nor Begin checked, the
    // mode is Default.
    in.TxMode = cxTx_Exc->isChecked()    ? TBatchTxMode::Excursion
                : cxTx_Self->isChecked() ? TBatchTxMode::Begin
                                         : TBatchTxMode::Default;
    in.Excursion = FreqValue(cxExc_Freq);
    in.DupMinus = cxDup_Dec->isChecked();
    in.TxBegin = FreqValue(cxTx_Freq);
    in.TxStep = FreqValue(cxTx_step);
    in.TxDescending = cxTx_dec->isChecked();

    // Both spaces are read before anything is written, whether the walks use them or not.
    in.RxTone = cxRx_Dcts->currentIndex();
    in.RxToneSpace = WholeNumber(cxRx_Dcts_step);
    in.RxToneDescending = cxRx_Dcts_dec->isChecked();
    in.RxToneRandom = cxRx_Ran->isChecked();

    in.TxToneMode =
        cxTx_Dcts_self->isChecked() ? TBatchTxToneMode::Begin : TBatchTxToneMode::Default;
    in.TxTone = cxTx_Dcts->currentIndex();
    in.TxToneSpace = WholeNumber(cxTx_Dcts_step);
    in.TxToneDescending = cxTx_Dcts_dec->isChecked();
    in.TxToneRandom = cxTx_ran->isChecked();

    // Index 1 is High and Wide, matching the item order set in BuildOptions.
    in.HighPower = cxPower->currentIndex() == 1;
    in.Wide = bandwidthList->currentIndex() == 1;
    in.Compander = cxComp->isChecked();
    in.BusyLock = busyLockout->isChecked();
    in.Scrambler = cxScrm->isChecked();
    in.Epilogue = cxTxRev->isChecked();
    in.Vox = cxVox->isChecked();
    in.ScanAdd = cxScan->isChecked();
    // The name is passed as shown; KeepUpperCase has already worked on it while it was typed.
    in.Name = cxName->text();
    in.NameByNumber = cxUse_Chs->isChecked();
    return in;
}

void BatchEditWindow::btnOkClick() {
    // Ok by its shortcut leaves the focus where it was: what is typed there counts as entered.
    for (QLineEdit* edit : freqEdits_)
        cxRx_freqPropertiesEditValueChanged(edit);
    for (QLineEdit* edit : spaceEdits_)
        SpaceEditingFinished(edit);
    // interpretText commits what is typed in each spin edit, through validate and fixup, so
    // value() below sees the clamped number.
    cxFrom->interpretText();
    cxTo->interpretText();

    // With All chosen, the label's range ends at the document's channel count, but never beyond
    // kMemoryChannels.
    const int first = cxAll->isChecked() ? kFirstChannel : cxFrom->value();
    const int last =
        cxAll->isChecked() ? std::min(Config().ChannelCount, kMemoryChannels) : cxTo->value();
    // Example: From 5, To 20 and Clear Data checked give the title, "5", a dash, "20" and " Clear
    // Data", all in the current language.
    QString label = windowTitle() + QLatin1Char(' ') + QString::number(first) + QChar(0x2013) +
                    QString::number(last);
    if (cxClear->isChecked())
        label += QLatin1Char(' ') + cxClear->text().remove(QLatin1Char('&'));

    // The inputs are read inside the step, so that a space that is no number ends it with the
    // error box before a channel is written.
    // The document tells every window which channels the fill changed.
    context_.Document.Edit(label, [this] { (void)BatchFill(Config(), Input()); });
}

// Key presses in any of the seven listed edits go to DropKey with the frequency key set, and its
// result is returned: true stops the key. Every other event or watched object goes to the base
// class.
bool BatchEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const bool filtered = edit && (freqEdits_.contains(edit) || spaceEdits_.contains(edit));
        if (filtered)
            return DropKey(KeySet::Frequency, static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kx5n
