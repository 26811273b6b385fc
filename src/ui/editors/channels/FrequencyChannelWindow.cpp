#include "FrequencyChannelWindow.h"

#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "ProgramSettings.h"
#include "TALL.h"
#include "TLanguage.h"
#include "common/ConfigDocument.h"
#include "common/FormControls.h"
#include "common/MessageBox.h"
#include "common/ScreenReader.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace kx5n {

namespace {

// The step byte's default, and what a list position without a code stores.
constexpr int kDefaultStepCode = 2;
// The position of " 25.00" in StepListTexts, shown for a step byte without a position.
constexpr int kDefaultStepPosition = 4;

} // namespace

FrequencyChannelWindow::FrequencyChannelWindow(const TUiContext& context, QWidget* parent)
    : ChannelWindowBase(context, parent) {
    setObjectName(QStringLiteral("fFreqEdit"));
    setWindowTitle(QStringLiteral("Freq. Information"));
    BuildControls();
    loading_ = true;
    FillStepList();
    loading_ = false;
}

void FrequencyChannelWindow::BuildControls() {
    BuildEntries();
    QWidget* tab = cxtbBase;
    frequencyLabel = MakeLabel(tab, "Label1", QStringLiteral("Frequency[MHz]"));
    offsetLabel = MakeLabel(tab, "Label2", QStringLiteral("Offset Freq.[MHz]"));
    duplexLabel = MakeLabel(tab, "Label3", QStringLiteral("Duplex"));
    stepLabel = MakeLabel(tab, "Label4", QStringLiteral("Freq. Step[kHz]"));
    cxDuplex = MakeList(tab, "cxDuplex",
                        {QStringLiteral("OFF"), QStringLiteral("+Dup"), QStringLiteral("-Dup")});
    // Made from StepListTexts, whose positions number the stored step codes.
    cxFreqStep = MakeList(tab, "cxFreqStep", {});
    // The steps are numbers, the same in every language.
    cxFreqStep->setProperty("tag", kTagNoTranslate);
    // The steps are right-aligned in six characters; a fixed pitch keeps their points in line.
    cxFreqStep->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    BuildOptions({"Label5", "Label6", "Label7", "Label8"});
    // This window has no scan switch.
    cxScan->setParent(NeverShown(this));
    // The switches are taken in the order they read.
    setTabOrder(cxVox, cxTxRev);
    LayOut(
        {
            {frequencyLabel, eRx},
            {offsetLabel, eTX},
            {duplexLabel, cxDuplex},
            {stepLabel, cxFreqStep},
            {decodeLabel, cxRxDcts},
            {encodeLabel, cxTxDcts},
            {widthLabel, bandwidthList},
            {powerLabel, cxPower},
        },
        {busyLockout, cxComp, cxScrm, cxVox, cxTxRev});

    connect(eRx, &QLineEdit::editingFinished, this,
            &FrequencyChannelWindow::eReceivePropertiesEditValueChanged);
    connect(eTX, &QLineEdit::editingFinished, this,
            &FrequencyChannelWindow::eTXPropertiesEditValueChanged);
    connect(cxFreqStep, &QComboBox::currentIndexChanged, this,
            &FrequencyChannelWindow::cxFreqStepPropertiesEditValueChanged);
    for (const auto& entry : {std::pair{bandwidthList, widthLabel}, std::pair{cxPower, powerLabel},
                              std::pair{cxDuplex, duplexLabel}, std::pair{cxTxDis, LaTxStop}}) {
        QComboBox* list = entry.first;
        QLabel* caption = entry.second;
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, list, caption] { ListChosen(list, caption); });
    }
}

void FrequencyChannelWindow::FormShow() {
    loading_ = true;
    TranslateIfChosen(this, context_.Settings, context_.Catalogue, true);
    FillStepList();
    loading_ = false;
    PlaceInWorkspace();
}

void FrequencyChannelWindow::FillStepList() {
    cxFreqStep->clear();
    cxFreqStep->addItems(StepListTexts());
    // Only a model with the 5 kHz grid may use the 5.00 and 10.00 steps.
    if (!HasFiveKhzGrid(Config())) {
        cxFreqStep->removeItem(2);
        cxFreqStep->removeItem(0);
    }
}

void FrequencyChannelWindow::ShowChange(const TConfigChange& change) {
    // The step is one of the settings bytes.
    if (change.Model || change.Settings || change.HasChannel(kVfoChannel))
        ShowChannel();
}

void FrequencyChannelWindow::ShowChannel() {
    loading_ = true;
    if (cxFreqStep->count() != (HasFiveKhzGrid(Config()) ? StepListTexts().size() : 5))
        FillStepList(); // undo may have brought another model back
    TChannel ch;
    DecodeChannel(Config(), kVfoChannel, ch);
    eRx->setText(FormatFreq(ch.RxFreq));
    eTX->setText(FormatFreq(ch.Offset));
    options_.Show(ch);
    cxDuplex->setCurrentIndex(ch.Shift <= 2 ? ch.Shift : 0);
    const int position = StepCodeToList(Config().Image[At(kStepCodeOffset)]);
    const QString step = StepListTexts().at(position < 0 ? kDefaultStepPosition : position);
    // A step the list lacks (5.00 or 10.00 read from another model) shows no step at all.
    cxFreqStep->setCurrentIndex(cxFreqStep->findText(step));
    loading_ = false;
}

void FrequencyChannelWindow::StoreChannel() {
    if (loading_)
        return;
    const auto store = [this](int code, const QString& text) {
        SetChannelField(Config(), kVfoChannel, code, text);
    };
    const QString rx = eRx->text();
    store(fcRxFreq, rx);
    if (rx.trimmed().isEmpty())
        return;
    store(fcOffset, eTX->text());
    store(fcShift, QString::number(cxDuplex->currentIndex()));
    options_.Store(context_.Document.Config(), kVfoChannel);
}

void FrequencyChannelWindow::eReceivePropertiesEditValueChanged() {
    if (loading_ || rxBusy_)
        return;
    rxBusy_ = true;
    const QString typed = eRx->text().trimmed();
    const double f = typed.isEmpty() ? Config().LowerLimit : CheckTypedFrequency(context_, typed);
    const QString text = FormatFreq(f);
    Commit(frequencyLabel->text() + QLatin1Char(' ') + text,
           [this, text] { StoreVfoReceive(Config(), text); });
    rxBusy_ = false;
}

void FrequencyChannelWindow::eTXPropertiesEditValueChanged() {
    if (loading_ || txBusy_)
        return;
    txBusy_ = true;
    const QString typed = eTX->text().trimmed();
    double x = 0;
    bool number = true;
    if (!typed.isEmpty()) {
        try {
            x = ParseDecimal(typed);
        } catch (const ConvertError&) {
            number = false;
        }
    }
    if (!number) {
        // "1.2.3" gets past the key filter; the channel keeps its offset.
        ShowMessageBox(context_.Services, Messages().Caution, Messages().ErrRange, kMsgInfo);
        ShowChannel();
    } else {
        x = qBound(0.0, x, kMaxOffsetMHz);
        const QString text = FormatFreq(x);
        Commit(offsetLabel->text() + QLatin1Char(' ') + text,
               [this, text] { SetChannelField(Config(), kVfoChannel, fcOffset, text); });
    }
    txBusy_ = false;
}

void FrequencyChannelWindow::cxFreqStepPropertiesEditValueChanged() {
    if (loading_ || stepBusy_)
        return;
    stepBusy_ = true;
    int code = StepListToCode(int(StepListTexts().indexOf(cxFreqStep->currentText())));
    if (code < 0)
        code = kDefaultStepCode;
    Commit(stepLabel->text() + QLatin1Char(' ') + cxFreqStep->currentText().trimmed(),
           [this, code] { SetFrequencyStep(Config(), code); });
    stepBusy_ = false;
}

} // namespace kx5n
