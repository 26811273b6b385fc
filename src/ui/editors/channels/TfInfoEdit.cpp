#include "TfInfoEdit.h"

#include "ChannelControls.h"
#include "Encodings.h"
#include "Errors.h"
#include "Globals.h"
#include "ImageCodec.h"
#include "common/FormControls.h"
#include "common/TranslateForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace kx5n {

namespace {

// The longest name the record holds.
constexpr int kNameLength = 6;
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

TfInfoEdit::TfInfoEdit(QWidget* parent) : TChildForm(parent) {
    setObjectName(QStringLiteral("fInfoEdit"));
    setWindowTitle(QStringLiteral("Channel Edit"));
    BuildControls();
}

void TfInfoEdit::BuildControls() {
    LaChannel = MakeLabel(this, "LaChannel", QStringLiteral("Channel No."));
    channelNumber = new QSpinBox(this);
    channelNumber->setObjectName(QStringLiteral("sexd"));
    channelNumber->setRange(1, kMemoryChannels);
    channelNumber->setSingleStep(1);
    // A typed number counts once it is complete, not at each digit; out of range it is clamped.
    channelNumber->setKeyboardTracking(false);
    channelNumber->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    LaChannel->setBuddy(channelNumber);

    cxChInfo = new QTabWidget(this);
    cxChInfo->setObjectName(QStringLiteral("cxChInfo"));
    cxtbBase = MakeTab(cxChInfo, "cxtbBase", QStringLiteral("Information"));

    QWidget* tab = cxtbBase;
    rxLabel = MakeLabel(tab, "Label1", QStringLiteral("RX Frequency[MHz]"));
    txLabel = MakeLabel(tab, "Label2", QStringLiteral("TX Frequency[MHz]"));
    decodeLabel = MakeLabel(tab, "Label3", QStringLiteral("QT/DQT Deconde"));
    encodeLabel = MakeLabel(tab, "Label4", QStringLiteral("QT/DQT Encode"));
    widthLabel = MakeLabel(tab, "Label5", QStringLiteral("Wide/Narrow"));
    powerLabel = MakeLabel(tab, "Label6", QStringLiteral("TX Power"));
    nameLabel = MakeLabel(tab, "Label7", QStringLiteral("Name"));
    LaTxStop = MakeLabel(tab, "LaTxStop", QStringLiteral("TX Stop"));

    eRx = MakeNumberEdit(tab, "eRx");
    eTX = MakeNumberEdit(tab, "eTX");
    for (QLineEdit* edit : {eRx, eTX})
        edit->installEventFilter(this);

    cxRxDcts = MakeToneList(tab, "cxRxDcts", this);
    cxTxDcts = MakeToneList(tab, "cxTxDcts", this);
    cxWn = MakeList(tab, "cxWn", {QStringLiteral("Narrow"), QStringLiteral("Wide")});
    cxPower = MakeList(tab, "cxPower", {QStringLiteral("Low"), QStringLiteral("High")});
    // An empty channel keeps the power on view; until a channel showed one, that is "High", the
    // power of an erased record and of a channel the grid makes.
    cxPower->setCurrentIndex(kHighPower);
    cxTxDis = MakeList(tab, "cxTxDis", {QStringLiteral("Yes"), QStringLiteral("No")});
    cxTxDis->setVisible(false);
    LaTxStop->setVisible(false);

    cxName = new QLineEdit(tab);
    cxName->setObjectName(QStringLiteral("cxName"));
    cxName->setMaxLength(kNameLength);
    cxName->installEventFilter(this);
    // The name field offers no menu of its own, and none of the window's either.
    cxName->setContextMenuPolicy(Qt::PreventContextMenu);

    cxBclo = MakeCheck(tab, "cxBclo", QStringLiteral("Busy Lock"));
    cxScan = MakeCheck(tab, "cxScan", QStringLiteral("Scan Add"));
    cxComp = MakeCheck(tab, "cxComp", QStringLiteral("Compander"));
    cxScrm = MakeCheck(tab, "cxScrm", QStringLiteral("Scrambler"));
    cxTxRev = MakeCheck(tab, "cxTxRev", QStringLiteral("Epilogue"));
    cxVox = MakeCheck(tab, "cxVox", QStringLiteral("Vox"));
    chWp = MakeCheck(tab, "chWp", QStringLiteral("Whisper"));
    beatShift = MakeCheck(tab, "chpppy", QStringLiteral("Beat Shift"));
    chWp->setVisible(false);
    options_ = {cxRxDcts, cxTxDcts, cxWn,   cxPower, cxTxDis, cxBclo,
                cxScan,   cxComp,   cxScrm, cxTxRev, cxVox};

    auto* number = new QHBoxLayout;
    number->addWidget(LaChannel);
    number->addWidget(channelNumber);
    number->addStretch(1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    const std::pair<QLabel*, QWidget*> rows[] = {
        {rxLabel, eRx},     {txLabel, eTX},        {decodeLabel, cxRxDcts}, {encodeLabel, cxTxDcts},
        {widthLabel, cxWn}, {powerLabel, cxPower}, {nameLabel, cxName},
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
    checks->addWidget(cxScan, 0, 1);
    checks->addWidget(cxComp, 1, 0);
    checks->addWidget(cxScrm, 1, 1);
    checks->addWidget(cxTxRev, 2, 0);
    checks->addWidget(cxVox, 2, 1);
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
    layout->addLayout(number);
    layout->addWidget(cxChInfo);
    layout->addLayout(buttons);

    // Every store starts from a signal only the user raises (activated, clicked, an edit the
    // user changed): a reload while an edit has the focus must never be written back.
    connect(channelNumber, &QSpinBox::valueChanged, this, &TfInfoEdit::ChannelNumberChanged);
    connect(eRx, &QLineEdit::editingFinished, this,
            &TfInfoEdit::eReceivePropertiesEditValueChanged);
    connect(eTX, &QLineEdit::editingFinished, this, &TfInfoEdit::eSendPropertiesEditValueChanged);
    for (const auto& entry : {std::pair{cxRxDcts, decodeLabel}, std::pair{cxTxDcts, encodeLabel}}) {
        QComboBox* list = entry.first;
        QLabel* caption = entry.second;
        connect(list, &QComboBox::activated, this,
                [this, list, caption] { ToneEntry(list, caption); });
        connect(list->lineEdit(), &QLineEdit::editingFinished, this, [this, list, caption] {
            if (list->lineEdit()->isModified())
                ToneEntry(list, caption);
        });
    }
    for (const auto& entry : {std::pair{cxWn, widthLabel}, std::pair{cxPower, powerLabel},
                              std::pair{cxTxDis, LaTxStop}}) {
        QComboBox* list = entry.first;
        QLabel* caption = entry.second;
        connect(list, &QComboBox::activated, this,
                [this, list, caption] { ListChosen(list, caption); });
    }
    for (QCheckBox* box : {cxBclo, cxTxRev, cxScan, cxVox, cxComp, cxScrm, beatShift})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckClick(box); });
    connect(cxName, &QLineEdit::textEdited, this, &TfInfoEdit::cxNameTextEdited);
    connect(cxName, &QLineEdit::editingFinished, this,
            &TfInfoEdit::cxNamePropertiesEditValueChanged);
    connect(btnClose, &QPushButton::clicked, this, &TfInfoEdit::btnCloseClick);
}

void TfInfoEdit::FormShow() {
    loading_ = true;
    TranslateIfChosen(this, true);
    loading_ = false;
    PlaceInWorkspace();
}

void TfInfoEdit::ShowChange(const TConfigChange& change) {
    if (change.Model || change.HasChannel(channel_) || change.HasChannel(gAll.CurrentChannel))
        ShowChannel();
}

void TfInfoEdit::ChannelSelected(int channel) {
    (void)channel; // CurrentChannel already names it
    ShowChannel();
}

void TfInfoEdit::ShowChannel() {
    loading_ = true;
    // The spin box counts the channels the model has; the grid may have made any of them
    // current, and a number outside them shows the nearest channel.
    const int count = qBound(1, gAll.ChannelCount, kMemoryChannels);
    gAll.CurrentChannel = qBound(1, gAll.CurrentChannel, count);
    channel_ = gAll.CurrentChannel;
    channelNumber->setRange(1, count);
    channelNumber->setValue(channel_);
    TChannel ch;
    if (DecodeChannel(channel_, ch)) {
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

void TfInfoEdit::ClearFields() {
    eRx->setText(QString());
    eTX->setText(QString());
    for (QComboBox* list : {cxRxDcts, cxTxDcts}) {
        list->setCurrentIndex(0);
        list->setEditText(list->itemText(0));
    }
    cxWn->setCurrentIndex(kWide);
    // The power keeps what it shows: a run of new channels typed one after another takes the
    // power the user set on view.
    cxTxDis->setCurrentIndex(kTxStopNo);
    for (QCheckBox* box : {cxBclo, cxScan, beatShift, cxComp, cxScrm, cxVox})
        box->setChecked(false);
    cxTxRev->setChecked(true);
    cxName->setText(QString());
}

void TfInfoEdit::SetFieldsEnabled(bool enabled) {
    const QList<QWidget*> fields = {eTX,     cxRxDcts,  cxTxDcts, cxWn,   cxBclo,
                                    cxScan,  beatShift, cxPower,  cxComp, cxScrm,
                                    cxTxDis, cxTxRev,   cxVox,    cxName};
    for (QWidget* field : fields)
        field->setEnabled(enabled);
}

void TfInfoEdit::StoreChannel() {
    // Only the channel the form shows takes its fields; a form that no longer shows the
    // current channel waits for the reload that follows.
    if (loading_ || channel_ != gAll.CurrentChannel)
        return;
    const int n = channel_;
    const auto store = [n](int code, QString text) { SetChannelField(n, code, text); };
    const QString rx = eRx->text().trimmed();
    store(fcRxFreq, rx);
    if (rx.isEmpty())
        return; // the channel is deleted: nothing else belongs to it
    store(fcTxFreq, eTX->text().trimmed());
    options_.Store(n);
    store(fcName, cxName->text().toUpper());
}

void TfInfoEdit::Commit(const QString& label, const std::function<void()>& store) {
    CommitEdit(label.trimmed(), store);
    // Whatever was stored, rounded, refused or deleted: show the image as it now stands, also
    // when the step changed nothing and so was not announced.
    ShowChannel();
}

void TfInfoEdit::CommitForm(const QString& caption, const QString& value) {
    Commit(caption + QLatin1Char(' ') + value, [this] { StoreChannel(); });
}

void TfInfoEdit::ChannelNumberChanged(int value) {
    if (loading_)
        return;
    gAll.CurrentChannel = value;
    ShowChannel();
}

void TfInfoEdit::eReceivePropertiesEditValueChanged() {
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
        double f = CheckTypedFrequency(typed);
        int mode = kGridEither;
        FreqToUnits(f, mode);
        loading_ = true;
        eRx->setText(FormatFreq(f));
        SetFieldsEnabled(true);
        // The transmit frequency stays where it was, moved onto the receive frequency's grid;
        // a channel that had none becomes a simplex channel.
        if (const std::optional<double> tx = ShownFrequency(eTX)) {
            double t = *tx;
            int grid = FreqGrid(f);
            FreqToUnits(t, grid);
            eTX->setText(FormatFreq(t));
        } else {
            eTX->setText(eRx->text());
        }
    }
    loading_ = false;
    CommitForm(rxLabel->text(), eRx->text());
    rxBusy_ = false;
}

void TfInfoEdit::eSendPropertiesEditValueChanged() {
    if (loading_ || txBusy_ || !eTX->isModified())
        return;
    txBusy_ = true;
    const QString typed = eTX->text().trimmed();
    if (typed.isEmpty()) {
        loading_ = true;
        eTX->setText(eRx->text());
        loading_ = false;
    } else {
        double f = CheckTypedFrequency(typed);
        int grid = FreqGrid(ShownFrequency(eRx).value_or(f));
        FreqToUnits(f, grid);
        loading_ = true;
        eTX->setText(FormatFreq(f));
        loading_ = false;
        cxRxDcts->setFocus();
    }
    CommitForm(txLabel->text(), eTX->text());
    txBusy_ = false;
}

void TfInfoEdit::ToneEntry(QComboBox* list, const QLabel* caption) {
    if (loading_ || toneBusy_)
        return;
    toneBusy_ = true;
    if (const std::optional<int> position = AcceptTone(list)) {
        loading_ = true;
        list->setCurrentIndex(*position);
        list->setEditText(list->itemText(*position));
        loading_ = false;
        CommitForm(caption->text(), list->itemText(*position));
    } else {
        ShowChannel(); // the channel keeps its tone: show it again
    }
    toneBusy_ = false;
}

void TfInfoEdit::ToneDblClick(QComboBox* list, const QLabel* caption) {
    if (const std::optional<int> tone = PickTone(this)) {
        loading_ = true;
        list->setCurrentIndex(*tone);
        list->setEditText(list->itemText(*tone));
        loading_ = false;
        ToneEntry(list, caption);
    }
}

void TfInfoEdit::ListChosen(const QComboBox* list, const QLabel* caption) {
    if (loading_)
        return;
    CommitForm(caption->text(), list->currentText());
}

void TfInfoEdit::CheckClick(const QCheckBox* box) {
    if (loading_)
        return;
    CommitForm(box->text().remove(QLatin1Char('&')), Flag(box->isChecked()));
}

void TfInfoEdit::cxNameTextEdited(const QString& text) {
    // Names are upper case: the radio has no small letters. Pasted text is raised too.
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    const int cursor = cxName->cursorPosition();
    cxName->setText(upper);
    cxName->setCursorPosition(cursor);
    cxName->setModified(true);
}

void TfInfoEdit::cxNamePropertiesEditValueChanged() {
    if (loading_ || !cxName->isModified())
        return;
    CommitForm(nameLabel->text(), cxName->text());
}

void TfInfoEdit::btnCloseClick() {
    // In the workspace the frame is what closes and frees the window.
    if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

bool TfInfoEdit::eventFilter(QObject* watched, QEvent* event) {
    const bool tone = watched == cxRxDcts->lineEdit() || watched == cxTxDcts->lineEdit();
    const bool freq = watched == eRx || watched == eTX;
    const bool name = watched == cxName;
    if (event->type() == QEvent::KeyPress && (tone || freq || name)) {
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
        const KeySet set = tone ? KeySet::Tone : (freq ? KeySet::Frequency : KeySet::Name);
        return DropKey(set, key);
    }
    if (event->type() == QEvent::MouseButtonDblClick && tone) {
        if (watched == cxRxDcts->lineEdit())
            ToneDblClick(cxRxDcts, decodeLabel);
        else
            ToneDblClick(cxTxDcts, encodeLabel);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kx5n
