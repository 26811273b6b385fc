/*
 * Edits the channel the radio uses in frequency mode (kVfoChannel) and the radio-wide step byte,
 * both read from and written to the image in gAll. ShowChannel decodes the channel and the step
 * byte into the controls with loading_ raised, so the change signals it sets off store nothing.
 * Each user edit is checked by its handler and sent through Commit, which runs one labelled store
 * through CommitEdit and then reloads the form from the image. cxStep is a hidden list of every
 * step; its positions are what StepCodeToList and StepListToCode map, while the visible cxFreqStep
 * copies it and, for models other than kFiveKModel, drops two entries. The busy flags keep each
 * entry from running again while it is already running.
 */
#include "TfFreqEdit.h"

#include "ChannelControls.h"
#include "Encodings.h"
#include "Errors.h"
#include "Globals.h"
#include "ImageCodec.h"
#include "common/FormControls.h"
#include "common/MessageBox.h"
#include "common/TDocument.h"
#include "common/TranslateForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace kx5n {

namespace {

// Stores the frequency channel's receive frequency, then its offset as the value it had: the
// receive store follows the step byte and may change the grid flag, which would make the stored
// offset bits count in the other unit (0.6 MHz read back as 0.75).
void StoreReceiveKeepingOffset(const QString& rxText, double offset) {
    QString rx = rxText;
    SetChannelField(kVfoChannel, fcRxFreq, rx);
    QString offsetText = FormatFreq(offset);
    SetChannelField(kVfoChannel, fcOffset, offsetText);
}

// The step byte's default, and what a list position without a code stores.
constexpr int kDefaultStepCode = 2;
// The position of " 25.00" in cxStep, shown for a step byte without a position.
constexpr int kDefaultStepPosition = 4;
// The model that may use the 5 kHz grid, and so the 5.00 and 10.00 steps.
const QString kFiveKModel = QStringLiteral("5N56");

} // namespace

TfFreqEdit::TfFreqEdit(QWidget* parent) : TChildForm(parent) {
    setObjectName(QStringLiteral("fFreqEdit"));
    setWindowTitle(QStringLiteral("Freq. Information"));
    BuildControls();
    // Filling the empty cxFreqStep makes its first item current, which emits currentIndexChanged;
    // loading_ makes the step handler ignore that instead of committing a step.
    loading_ = true;
    FillStepList();
    loading_ = false;
}

void TfFreqEdit::BuildControls() {
    cxChInfo = new QTabWidget(this);
    cxChInfo->setObjectName(QStringLiteral("cxChInfo"));
    cxtbBase = MakeTab(cxChInfo, "cxtbBase", QStringLiteral("Information"));

    QWidget* tab = cxtbBase;
    frequencyLabel = MakeLabel(tab, "Label1", QStringLiteral("Frequency[MHz]"));
    offsetLabel = MakeLabel(tab, "Label2", QStringLiteral("Offset Freq.[MHz]"));
    duplexLabel = MakeLabel(tab, "Label3", QStringLiteral("Duplex"));
    stepLabel = MakeLabel(tab, "Label4", QStringLiteral("Freq. Step[KHz]"));
    decodeLabel = MakeLabel(tab, "Label5", QStringLiteral("QT/DQT Deconde"));
    encodeLabel = MakeLabel(tab, "Label6", QStringLiteral("QT/DQT Encode"));
    widthLabel = MakeLabel(tab, "Label7", QStringLiteral("Wide/Narrow"));
    powerLabel = MakeLabel(tab, "Label8", QStringLiteral("TX Power"));
    LaTxStop = MakeLabel(tab, "LaTxStop", QStringLiteral("TX Stop"));

    eRx = MakeNumberEdit(tab, "eRx");
    eTX = MakeNumberEdit(tab, "eTX");
    for (QLineEdit* edit : {eRx, eTX})
        edit->installEventFilter(this);

    cxDuplex = MakeList(tab, "cxDuplex",
                        {QStringLiteral("OFF"), QStringLiteral("+Dup"), QStringLiteral("-Dup")});
    // The full step list: its positions are the ones the step byte's code maps to, so it must keep
    // every entry even when cxFreqStep shows fewer.
    cxStep = MakeList(tab, "cxStep", StepListTexts());
    cxFreqStep = MakeList(tab, "cxFreqStep", {});
    // The steps are numbers, the same in every language.
    cxStep->setProperty("tag", kTagNoTranslate);
    cxFreqStep->setProperty("tag", kTagNoTranslate);
    cxStep->setVisible(false);
    // The steps are right-aligned in six characters; a fixed pitch keeps their points in line.
    cxFreqStep->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    cxRxDcts = MakeToneList(tab, "cxRxDcts", this);
    cxTxDcts = MakeToneList(tab, "cxTxDcts", this);
    cxWn = MakeList(tab, "cxWn", {QStringLiteral("Narrow"), QStringLiteral("Wide")});
    cxPower = MakeList(tab, "cxPower", {QStringLiteral("Low"), QStringLiteral("High")});
    cxTxDis = MakeList(tab, "cxTxDis", {QStringLiteral("Yes"), QStringLiteral("No")});
    cxTxDis->setVisible(false);
    LaTxStop->setVisible(false);

    cxBclo = MakeCheck(tab, "cxBclo", QStringLiteral("Busy Lock"));
    cxComp = MakeCheck(tab, "cxComp", QStringLiteral("Compander"));
    cxScrm = MakeCheck(tab, "cxScrm", QStringLiteral("Scrambler"));
    cxVox = MakeCheck(tab, "cxVox", QStringLiteral("Vox"));
    cxTxRev = MakeCheck(tab, "cxTxRev", QStringLiteral("Epilogue"));
    cxScan = MakeCheck(tab, "cxScan", QStringLiteral("Scan Add"));
    chWp = MakeCheck(tab, "chWp", QStringLiteral("Whisper"));
    beatShift = MakeCheck(tab, "chpppy", QStringLiteral("Beat Shift"));
    cxScan->setVisible(false);
    // Show and Store move these controls together with a TChannel, including the hidden cxTxDis
    // and cxScan, so their values still round-trip through the record.
    options_ = {cxRxDcts, cxTxDcts, cxWn,   cxPower, cxTxDis, cxBclo,
                cxScan,   cxComp,   cxScrm, cxTxRev, cxVox};
    chWp->setVisible(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // Each caption goes in column 0 with its control beside it, row by row in this order; the
    // caption also becomes the control's buddy.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {frequencyLabel, eRx},   {offsetLabel, eTX},      {duplexLabel, cxDuplex},
        {stepLabel, cxFreqStep}, {decodeLabel, cxRxDcts}, {encodeLabel, cxTxDcts},
        {widthLabel, cxWn},      {powerLabel, cxPower},
    };
    int row = 0;
    for (const auto& [label, control] : rows) {
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    auto* checks = new QGridLayout;
    checks->addWidget(cxBclo, 0, 0);
    checks->addWidget(cxComp, 0, 1);
    checks->addWidget(cxScrm, 1, 0);
    checks->addWidget(cxVox, 1, 1);
    checks->addWidget(cxTxRev, 2, 0);
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->addLayout(grid);
    tabLayout->addSpacing(6);
    tabLayout->addLayout(checks);
    tabLayout->addStretch(1);
    // Kept on the tab but out of sight, where the form has always had it.
    beatShift->move(0, 2000);
    // Never shown: it takes no focus and no place in the tab order.
    beatShift->hide();

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxChInfo);
    layout->addLayout(buttons);

    connect(eRx, &QLineEdit::editingFinished, this,
            &TfFreqEdit::eReceivePropertiesEditValueChanged);
    connect(eTX, &QLineEdit::editingFinished, this, &TfFreqEdit::eTXPropertiesEditValueChanged);
    // currentIndexChanged also fires when ShowChannel or FillStepList changes the index, which is
    // why the handler checks loading_ first.
    connect(cxFreqStep, &QComboBox::currentIndexChanged, this,
            &TfFreqEdit::cxFreqStepPropertiesEditValueChanged);
    for (const auto& entry : {std::pair{cxRxDcts, decodeLabel}, std::pair{cxTxDcts, encodeLabel}}) {
        QComboBox* list = entry.first;
        QLabel* caption = entry.second;
        // A tone commits both when an item is picked and when its typed text is finished;
        // toneBusy_ in ToneEntry stops either path from starting while the other is still running.
        connect(list, &QComboBox::activated, this,
                [this, list, caption] { ToneEntry(list, caption); });
        connect(list->lineEdit(), &QLineEdit::editingFinished, this,
                [this, list, caption] { ToneEntry(list, caption); });
    }
    for (const auto& entry : {std::pair{cxWn, widthLabel}, std::pair{cxPower, powerLabel},
                              std::pair{cxDuplex, duplexLabel}, std::pair{cxTxDis, LaTxStop}}) {
        QComboBox* list = entry.first;
        QLabel* caption = entry.second;
        // These lists commit on any index change, so an index set by ShowChannel would be stored
        // again if loading_ were not raised there.
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, list, caption] { ListChosen(list, caption); });
    }
    for (QCheckBox* box : {cxBclo, cxTxRev, cxVox, cxScan, cxComp, cxScrm, beatShift}) {
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckClick(box); });
    }
    connect(btnClose, &QPushButton::clicked, this, &TfFreqEdit::btnCloseClick);
}

// Translation and the step list refill both run with loading_ raised, so the changed texts and the
// rebuilt list commit nothing.
void TfFreqEdit::FormShow() {
    loading_ = true;
    TranslateIfChosen(this, true);
    FillStepList();
    loading_ = false;
    PlaceInWorkspace();
}

// Callers must hold loading_: clear() and addItem change the current index. The removal order
// matters: with items [a,b,c,d,…], removeItem(2) drops c and then removeItem(0) drops a, leaving
// [b,d,…]. Removing 0 first would shift the items and drop d instead.
void TfFreqEdit::FillStepList() {
    cxFreqStep->clear();
    for (int i = 0; i < cxStep->count(); ++i)
        cxFreqStep->addItem(cxStep->itemText(i));
    // Only the one model may round to the 5 kHz grid, which the 5.00 and 10.00 steps need.
    if (gAll.ModelCode != kFiveKModel) {
        cxFreqStep->removeItem(2);
        cxFreqStep->removeItem(0);
    }
}

void TfFreqEdit::ShowChange(const TConfigChange& change) {
    // The step is one of the settings bytes.
    if (change.Model || change.Settings || change.HasChannel(kVfoChannel))
        ShowChannel();
}

void TfFreqEdit::ShowChannel() {
    loading_ = true;
    // The visible list's length shows which model it was filled for: all of cxStep for
    // kFiveKModel, five entries otherwise. A mismatch means the model has changed since the last
    // fill.
    if (cxFreqStep->count() != (gAll.ModelCode == kFiveKModel ? cxStep->count() : 5))
        FillStepList(); // undo may have brought another model back
    TChannel ch;
    DecodeChannel(kVfoChannel, ch);
    eRx->setText(FormatFreq(ch.RxFreq));
    eTX->setText(FormatFreq(ch.Offset));
    options_.Show(ch);
    // A shift code above 2 has no list entry and is shown as OFF.
    cxDuplex->setCurrentIndex(ch.Shift <= 2 ? ch.Shift : 0);
    // The step byte is read straight from the image; a code with no list position shows the
    // default position instead.
    const int position = StepCodeToList(gAll.Image[At(kStepCodeOffset)]);
    cxStep->setCurrentIndex(position < 0 ? kDefaultStepPosition : position);
    // A step the list lacks (5.00 or 10.00 read from another model) shows no step at all.
    cxFreqStep->setCurrentIndex(cxFreqStep->findText(cxStep->currentText()));
    loading_ = false;
}

// Called from the commit lambdas of lists, checks and tones, so it writes the whole record from
// the controls each time.
void TfFreqEdit::StoreChannel() {
    if (loading_)
        return;
    const auto store = [](int code, QString text) { SetChannelField(kVfoChannel, code, text); };
    const QString rx = eRx->text();
    store(fcRxFreq, rx);
    // An empty receive frequency has just been stored; the offset, shift and options are then left
    // as the store of that empty value left them.
    if (rx.trimmed().isEmpty())
        return;
    store(fcOffset, eTX->text());
    store(fcShift, QString::number(cxDuplex->currentIndex()));
    options_.Store(kVfoChannel);
}

// The reload after CommitEdit also clears any text the store refused or rounded, so the controls
// never keep a value the image lacks.
void TfFreqEdit::Commit(const QString& label, const std::function<void()>& store) {
    CommitEdit(label, store);
    // Whatever was stored, rounded, refused or put back: show the image as it now stands.
    ShowChannel();
}

double TfFreqEdit::CheckFrequency(const QString& text) {
    return CheckTypedFrequency(text);
}

void TfFreqEdit::eReceivePropertiesEditValueChanged() {
    if (loading_ || rxBusy_)
        return;
    rxBusy_ = true;
    const QString typed = eRx->text().trimmed();
    // A blank entry stores the lower limit rather than an empty frequency, so this channel keeps a
    // frequency.
    const double f = typed.isEmpty() ? gAll.LowerLimit : CheckFrequency(typed);
    const QString text = FormatFreq(f);
    // The lambda captures the text by value, since it runs inside CommitEdit after this handler's
    // locals could otherwise change; the offset is decoded inside it so it is the one the image
    // holds at store time.
    Commit(frequencyLabel->text() + QLatin1Char(' ') + text, [text] {
        TChannel before;
        DecodeChannel(kVfoChannel, before);
        StoreReceiveKeepingOffset(text, before.Offset);
    });
    // Cleared only after Commit has also reloaded the form, so an editingFinished raised while a
    // message box takes the focus is ignored.
    rxBusy_ = false;
}

void TfFreqEdit::eTXPropertiesEditValueChanged() {
    if (loading_ || txBusy_)
        return;
    txBusy_ = true;
    const QString typed = eTX->text().trimmed();
    double x = 0;
    bool number = true;
    // A blank offset stays 0 and stores a zero offset.
    if (!typed.isEmpty()) {
        try {
            x = ParseDecimal(typed);
        } catch (const ConvertError&) {
            number = false;
        }
    }
    if (!number) {
        // "1.2.3" gets past the key filter; the channel keeps its offset.
        ShowMessageBox(gLanguage.Caution, gLanguage.ErrRange, kMsgInfo);
        ShowChannel();
    } else {
        // Out-of-range numbers are clamped instead of refused: for example, any value above
        // kMaxOffsetMHz is stored as kMaxOffsetMHz.
        x = qBound(0.0, x, kMaxOffsetMHz);
        const QString text = FormatFreq(x);
        Commit(offsetLabel->text() + QLatin1Char(' ') + text, [text] {
            QString offset = text;
            SetChannelField(kVfoChannel, fcOffset, offset);
        });
    }
    txBusy_ = false;
}

void TfFreqEdit::cxFreqStepPropertiesEditValueChanged() {
    if (loading_ || stepBusy_)
        return;
    stepBusy_ = true;
    // The hidden list is moved to the same text so its position, not the visible one, gives the
    // code; the two lists' positions differ once entries are dropped.
    loading_ = true;
    cxStep->setCurrentIndex(cxStep->findText(cxFreqStep->currentText()));
    loading_ = false;
    int code = StepListToCode(cxStep->currentIndex());
    // A text with no code stores kDefaultStepCode rather than leaving the step byte unchanged.
    if (code < 0)
        code = kDefaultStepCode;
    Commit(stepLabel->text() + QLatin1Char(' ') + cxFreqStep->currentText().trimmed(), [code] {
        // The step decides the grid: round the stored frequency and offset onto the new one.
        TChannel before;
        // Decoded before the step byte is written, so the frequency and offset are read in the old
        // step's units; once decoded, they are rewritten onto the new step's grid.
        DecodeChannel(kVfoChannel, before);
        gAll.Image[At(kStepCodeOffset)] = quint8(code);
        StoreReceiveKeepingOffset(FormatFreq(before.RxFreq), before.Offset);
    });
    stepBusy_ = false;
}

// AcceptTone either gives the list position of the typed or chosen tone or refuses it; an accepted
// tone is shown in its list form before the whole record is stored.
void TfFreqEdit::ToneEntry(QComboBox* list, const QLabel* caption) {
    if (loading_ || toneBusy_)
        return;
    toneBusy_ = true;
    const std::optional<int> found = AcceptTone(list);
    if (!found) {
        ShowChannel(); // the channel keeps its tone: show it again
    } else {
        const int position = *found;
        loading_ = true;
        list->setCurrentIndex(position);
        list->setEditText(list->itemText(position));
        loading_ = false;
        Commit(caption->text() + QLatin1Char(' ') + list->itemText(position),
               [this] { StoreChannel(); });
    }
    toneBusy_ = false;
}

// A tone chosen in the picker is put in the list and then goes through ToneEntry, so it is checked
// and committed like a typed one.
void TfFreqEdit::ToneDblClick(QComboBox* list, const QLabel* caption) {
    if (const std::optional<int> tone = PickTone(this)) {
        loading_ = true;
        list->setCurrentIndex(*tone);
        list->setEditText(list->itemText(*tone));
        loading_ = false;
        ToneEntry(list, caption);
    }
}

void TfFreqEdit::ListChosen(QComboBox* list, const QLabel* caption) {
    if (loading_)
        return;
    Commit(caption->text() + QLatin1Char(' ') + list->currentText(), [this] { StoreChannel(); });
}

void TfFreqEdit::CheckClick(QCheckBox* box) {
    if (loading_)
        return;
    // The '&' mnemonic is removed so the undo label reads as the visible caption, followed by the
    // text Flag gives for the new state.
    Commit(box->text().remove(QLatin1Char('&')) + QLatin1Char(' ') + Flag(box->isChecked()),
           [this] { StoreChannel(); });
}

void TfFreqEdit::btnCloseClick() {
    // In the workspace the frame is what closes and frees the window.
    if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

// Enter in a tone field commits the tone, and the picker key or a double click opens the picker;
// both are consumed. Every other key in these fields goes to DropKey with the key set for its
// field.
bool TfFreqEdit::eventFilter(QObject* watched, QEvent* event) {
    const bool tone = watched == cxRxDcts->lineEdit() || watched == cxTxDcts->lineEdit();
    const bool freq = watched == eRx || watched == eTX;
    if (event->type() == QEvent::KeyPress && (tone || freq)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (tone && IsEnter(key)) {
            if (watched == cxRxDcts->lineEdit())
                ToneEntry(cxRxDcts, decodeLabel);
            else
                ToneEntry(cxTxDcts, encodeLabel);
            return true;
        }
        if (tone && IsPickerKey(key)) {
            if (watched == cxRxDcts->lineEdit())
                ToneDblClick(cxRxDcts, decodeLabel);
            else
                ToneDblClick(cxTxDcts, encodeLabel);
            return true;
        }
        // DropKey's result is returned as is: true swallows the key, and false lets the field
        // receive it.
        return DropKey(tone ? KeySet::Tone : KeySet::Frequency, key);
    }
    if (event->type() == QEvent::MouseButtonDblClick && tone) {
        if (watched == cxRxDcts->lineEdit())
            ToneDblClick(cxRxDcts, decodeLabel);
        else
            ToneDblClick(cxTxDcts, encodeLabel);
        return true;
    }
    // Events outside the watched fields, or of other kinds, get the default handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace kx5n
