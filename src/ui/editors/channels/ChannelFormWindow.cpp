#include "ChannelFormWindow.h"

#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "ProgramSettings.h"
#include "TALL.h"
#include "common/ConfigDocument.h"
#include "common/FormControls.h"
#include "common/TranslateForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <optional>
#include <utility>

namespace kx5n {

namespace {

// List positions of the defaults an empty channel shows: those of an erased record.
constexpr int kWide = 1;
constexpr int kHighPower = 1;
constexpr int kTxStopNo = 1;

// The value of a frequency text the form itself wrote; nullopt when there is none.
std::optional<double> ShownFrequency(const QLineEdit* edit) {
    try {
        return ParseDecimal(edit->text().trimmed());
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

} // namespace

ChannelFormWindow::ChannelFormWindow(const TUiContext& context, QWidget* parent)
    : ChannelWindowBase(context, parent) {
    setObjectName(QStringLiteral("fInfoEdit"));
    setWindowTitle(QStringLiteral("Channel Edit"));
    BuildControls();
}

void ChannelFormWindow::BuildControls() {
    LaChannel = MakeLabel(this, "LaChannel", QStringLiteral("Channel No."));
    channelNumber = new QSpinBox(this);
    channelNumber->setObjectName(QStringLiteral("sexd"));
    channelNumber->setRange(1, kMemoryChannels);
    channelNumber->setSingleStep(1);
    // A typed number counts once it is complete, not at each digit; out of range it is clamped.
    channelNumber->setKeyboardTracking(false);
    channelNumber->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    LaChannel->setBuddy(channelNumber);

    BuildEntries();
    QWidget* tab = cxtbBase;
    rxLabel = MakeLabel(tab, "Label1", QStringLiteral("RX Frequency[MHz]"));
    txLabel = MakeLabel(tab, "Label2", QStringLiteral("TX Frequency[MHz]"));
    nameLabel = MakeLabel(tab, "Label7", QStringLiteral("Name"));
    BuildOptions({"Label3", "Label4", "Label5", "Label6"});
    // An empty channel keeps the power on view; until a channel showed one, that is "High", the
    // power of an erased record and of a channel the grid makes.
    cxPower->setCurrentIndex(kHighPower);

    cxName = new QLineEdit(tab);
    cxName->setObjectName(QStringLiteral("cxName"));
    cxName->setMaxLength(kChannelNameLength);
    cxName->installEventFilter(this);
    // The name field offers no menu of its own, and none of the window's either.
    cxName->setContextMenuPolicy(Qt::PreventContextMenu);
    // The name follows the lists, before the switches.
    setTabOrder(cxPower, cxName);

    auto* number = new QHBoxLayout;
    number->addWidget(LaChannel);
    number->addWidget(channelNumber);
    number->addStretch(1);
    LayOut(
        {
            {rxLabel, eRx},
            {txLabel, eTX},
            {decodeLabel, cxRxDcts},
            {encodeLabel, cxTxDcts},
            {widthLabel, bandwidthList},
            {powerLabel, cxPower},
            {nameLabel, cxName},
        },
        {busyLockout, cxScan, cxComp, cxScrm, cxTxRev, cxVox}, number);

    connect(channelNumber, &QSpinBox::valueChanged, this, &ChannelFormWindow::ChannelNumberChanged);
    connect(eRx, &QLineEdit::editingFinished, this,
            &ChannelFormWindow::eReceivePropertiesEditValueChanged);
    connect(eTX, &QLineEdit::editingFinished, this,
            &ChannelFormWindow::eSendPropertiesEditValueChanged);
    for (const auto& entry : {std::pair{bandwidthList, widthLabel}, std::pair{cxPower, powerLabel},
                              std::pair{cxTxDis, LaTxStop}}) {
        QComboBox* list = entry.first;
        QLabel* caption = entry.second;
        connect(list, &QComboBox::activated, this,
                [this, list, caption] { ListChosen(list, caption); });
    }
    connect(cxName, &QLineEdit::textEdited, this, &ChannelFormWindow::cxNameTextEdited);
    connect(cxName, &QLineEdit::editingFinished, this,
            &ChannelFormWindow::cxNamePropertiesEditValueChanged);
}

void ChannelFormWindow::FormShow() {
    loading_ = true;
    TranslateIfChosen(this, context_.Settings, context_.Catalogue, true);
    loading_ = false;
    PlaceInWorkspace();
}

void ChannelFormWindow::ShowChange(const TConfigChange& change) {
    if (change.Model || change.HasChannel(channel_) ||
        change.HasChannel(context_.Document.CurrentChannel()))
        ShowChannel();
}

void ChannelFormWindow::ChannelSelected(int channel) {
    (void)channel; // CurrentChannel already names it
    ShowChannel();
}

void ChannelFormWindow::ShowChannel() {
    loading_ = true;
    // The spin box counts the channels the model has; the grid may have made any of them
    // current, and a number outside them shows the nearest channel.
    const int count = qBound(1, Config().ChannelCount, kMemoryChannels);
    context_.Document.SetCurrentChannel(qBound(1, context_.Document.CurrentChannel(), count));
    channel_ = context_.Document.CurrentChannel();
    channelNumber->setRange(1, count);
    channelNumber->setValue(channel_);
    TChannel ch;
    if (DecodeChannel(Config(), channel_, ch)) {
        SetFieldsEnabled(true);
        eRx->setText(FormatFreq(ch.RxFreq));
        eTX->setText(FormatFreq(ch.TxFreq));
        options_.Show(ch);
        cxName->setText(ch.Name);
    } else {
        eRx->setText(QString());
        SetFieldsEnabled(false);
        ClearFields();
    }
    // What the form shows is now the image: nothing in it waits to be stored.
    for (QLineEdit* edit : {eRx, eTX, cxName, cxRxDcts->lineEdit(), cxTxDcts->lineEdit()})
        edit->setModified(false);
    loading_ = false;
}

void ChannelFormWindow::ClearFields() {
    eRx->setText(QString());
    eTX->setText(QString());
    for (QComboBox* list : {cxRxDcts, cxTxDcts}) {
        list->setCurrentIndex(0);
        list->setEditText(list->itemText(0));
    }
    bandwidthList->setCurrentIndex(kWide);
    // The power keeps what it shows: a run of new channels typed one after another takes the
    // power the user set on view.
    cxTxDis->setCurrentIndex(kTxStopNo);
    for (QCheckBox* box : {busyLockout, cxScan, beatShift, cxComp, cxScrm, cxVox})
        box->setChecked(false);
    cxTxRev->setChecked(true);
    cxName->setText(QString());
}

void ChannelFormWindow::SetFieldsEnabled(bool enabled) {
    const QList<QWidget*> fields = {eTX,     cxRxDcts,  cxTxDcts, bandwidthList, busyLockout,
                                    cxScan,  beatShift, cxPower,  cxComp,        cxScrm,
                                    cxTxDis, cxTxRev,   cxVox,    cxName};
    for (QWidget* field : fields)
        field->setEnabled(enabled);
}

void ChannelFormWindow::StoreChannel() {
    // Only the channel the form shows takes its fields; a form that no longer shows the
    // current channel waits for the reload that follows.
    if (loading_ || channel_ != context_.Document.CurrentChannel())
        return;
    const int n = channel_;
    const auto store = [this, n](int code, const QString& text) {
        SetChannelField(Config(), n, code, text);
    };
    const QString rx = eRx->text().trimmed();
    store(fcRxFreq, rx);
    if (rx.isEmpty())
        return; // the channel is deleted: nothing else belongs to it
    store(fcTxFreq, eTX->text().trimmed());
    options_.Store(context_.Document.Config(), n);
    store(fcName, cxName->text().toUpper());
}

void ChannelFormWindow::ChannelNumberChanged(int value) {
    if (loading_)
        return;
    context_.Document.SetCurrentChannel(value);
    ShowChannel();
}

void ChannelFormWindow::eReceivePropertiesEditValueChanged() {
    // Only text the user changed is stored: the form may have been reloaded under the edit.
    if (loading_ || rxBusy_ || !eRx->isModified())
        return;
    rxBusy_ = true;
    const QString typed = eRx->text().trimmed();
    if (typed.isEmpty()) {
        loading_ = true;
        ClearFields();
        SetFieldsEnabled(false);
    } else {
        const double f = RoundChannelFrequency(Config(), CheckTypedFrequency(context_, typed));
        loading_ = true;
        eRx->setText(FormatFreq(f));
        SetFieldsEnabled(true);
        // The transmit frequency stays where it was, moved onto the receive frequency's grid;
        // a channel that had none becomes a simplex channel.
        if (const std::optional<double> tx = ShownFrequency(eTX)) {
            eTX->setText(FormatFreq(RoundChannelFrequency(Config(), *tx, f)));
        } else {
            eTX->setText(eRx->text());
        }
    }
    loading_ = false;
    CommitForm(rxLabel->text(), eRx->text());
    rxBusy_ = false;
}

void ChannelFormWindow::eSendPropertiesEditValueChanged() {
    if (loading_ || txBusy_ || !eTX->isModified())
        return;
    txBusy_ = true;
    const QString typed = eTX->text().trimmed();
    if (typed.isEmpty()) {
        loading_ = true;
        eTX->setText(eRx->text());
        loading_ = false;
    } else {
        const double typedTx = CheckTypedFrequency(context_, typed);
        const double f =
            RoundChannelFrequency(Config(), typedTx, ShownFrequency(eRx).value_or(typedTx));
        loading_ = true;
        eTX->setText(FormatFreq(f));
        loading_ = false;
        cxRxDcts->setFocus();
    }
    CommitForm(txLabel->text(), eTX->text());
    txBusy_ = false;
}

void ChannelFormWindow::cxNameTextEdited(const QString& text) {
    // Names are upper case: the radio has no small letters. Pasted text is raised too.
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    const int cursor = cxName->cursorPosition();
    cxName->setText(upper);
    cxName->setCursorPosition(cursor);
    cxName->setModified(true);
}

void ChannelFormWindow::cxNamePropertiesEditValueChanged() {
    if (loading_ || !cxName->isModified())
        return;
    CommitForm(nameLabel->text(), cxName->text());
}

bool ChannelFormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxName && event->type() == QEvent::KeyPress)
        return DropKey(KeySet::Name, static_cast<QKeyEvent*>(event));
    return ChannelWindowBase::eventFilter(watched, event);
}

} // namespace kx5n
