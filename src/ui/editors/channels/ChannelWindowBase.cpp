/*
 * Builds and runs the options tab shared by the channel windows: BuildEntries makes the tab and
 * the two frequency entries, BuildOptions adds the option controls and their signal connections,
 * and LayOut arranges them, in that order. Typed or picked tones, list choices and clicked
 * switches all go through CommitForm, which names the step by caption and value. Commit runs the
 * store as one document edit and then shows the channel again. The flags loading_ and toneBusy_
 * keep redisplay and nested tone handling from storing anything.
 */
#include "ChannelWindowBase.h"

#include "common/ConfigDocument.h"
#include "common/FormControls.h"
#include "common/ScreenReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace kx5n {

namespace {
// Horizontal gap between a caption and its control in the option grid.
constexpr int kCaptionSpacing = 12;
constexpr int kSwitchesSpacing = 6;
// Switches per row: the fifth switch (at = 4) lands in row 2, column 0.
constexpr int kSwitchColumns = 2;
// Where the beat shift box is kept: on the tab, out of sight, where the form has always had it.
} // namespace

void ChannelWindowBase::BuildEntries() {
    cxChInfo = new QTabWidget(this);
    cxChInfo->setObjectName(QStringLiteral("cxChInfo"));
    cxtbBase = MakeTab(cxChInfo, "cxtbBase", QStringLiteral("Information"));
    eRx = MakeNumberEdit(cxtbBase, "eRx");
    eTX = MakeNumberEdit(cxtbBase, "eTX");
    // The filter routes these entries' keys through eventFilter, which keeps only the frequency
    // key set.
    for (QLineEdit* edit : {eRx, eTX})
        edit->installEventFilter(this);
}

void ChannelWindowBase::BuildOptions(const TCaptionNames& names) {
    QWidget* tab = cxtbBase;
    decodeLabel = MakeLabel(tab, names.Decode, QStringLiteral("QT/DQT Decode"));
    encodeLabel = MakeLabel(tab, names.Encode, QStringLiteral("QT/DQT Encode"));
    widthLabel = MakeLabel(tab, names.Width, QStringLiteral("Wide/Narrow"));
    powerLabel = MakeLabel(tab, names.Power, QStringLiteral("TX Power"));
    // The radio's TX stop, whisper and beat shift switches have no place on the form; their
    // values are still kept.
    QWidget* unshown = NeverShown(this);
    LaTxStop = MakeLabel(unshown, "LaTxStop", QStringLiteral("TX Stop"));

    cxRxDcts = MakeToneList(tab, "cxRxDcts", this);
    cxTxDcts = MakeToneList(tab, "cxTxDcts", this);
    bandwidthList = MakeList(tab, "cxWn", {QStringLiteral("Narrow"), QStringLiteral("Wide")});
    cxPower = MakeList(tab, "cxPower", {QStringLiteral("Low"), QStringLiteral("High")});
    cxTxDis = MakeList(unshown, "cxTxDis", {QStringLiteral("Yes"), QStringLiteral("No")});

    busyLockout = MakeCheck(tab, "cxBclo", QStringLiteral("Busy Lock"));
    cxScan = MakeCheck(tab, "cxScan", QStringLiteral("Scan Add"));
    cxComp = MakeCheck(tab, "cxComp", QStringLiteral("Compander"));
    cxScrm = MakeCheck(tab, "cxScrm", QStringLiteral("Scrambler"));
    cxTxRev = MakeCheck(tab, "cxTxRev", QStringLiteral("Epilogue"));
    cxVox = MakeCheck(tab, "cxVox", QStringLiteral("Vox"));
    chWp = MakeCheck(unshown, "chWp", QStringLiteral("Whisper"));
    beatShift = MakeCheck(unshown, "chpppy", QStringLiteral("Beat Shift"));
    options_ = {cxRxDcts, cxTxDcts, bandwidthList, cxPower, cxTxDis, busyLockout,
                cxScan,   cxComp,   cxScrm,        cxTxRev, cxVox};

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    // Every store starts from a signal only the user raises (activated, clicked, an edit the
    // user changed): a reload while an entry has the focus must never be written back.
    for (const auto& entry : {std::pair{cxRxDcts, decodeLabel}, std::pair{cxTxDcts, encodeLabel}}) {
        QComboBox* list = entry.first;
        QLabel* caption = entry.second;
        connect(list, &QComboBox::activated, this,
                [this, list, caption] { ToneEntry(list, caption); });
        connect(list->lineEdit(), &QLineEdit::editingFinished, this, [this, list, caption] {
            // editingFinished also fires on focus loss and Enter without any typing; isModified
            // limits the store to text the user actually changed.
            if (list->lineEdit()->isModified())
                ToneEntry(list, caption);
        });
    }
    // beatShift is connected although unshown, so a click on it would still become a step.
    for (QCheckBox* box : {busyLockout, cxTxRev, cxScan, cxVox, cxComp, cxScrm, beatShift})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckClick(box); });
    connect(btnClose, &QPushButton::clicked, this, &ChannelWindowBase::CloseFrame);
}

void ChannelWindowBase::LayOut(const std::vector<std::pair<QLabel*, QWidget*>>& rows,
                               const std::vector<QCheckBox*>& switches, QLayout* above) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kCaptionSpacing);
    int row = 0;
    for (const auto& [label, control] : rows) {
        // The buddy lets a caption's mnemonic move the focus to its control.
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    }
    // Only the control column stretches, so captions keep their natural width.
    grid->setColumnStretch(1, 1);
    auto* checks = new QGridLayout;
    int at = 0;
    for (QCheckBox* box : switches) {
        checks->addWidget(box, at / kSwitchColumns, at % kSwitchColumns);
        ++at;
    }
    auto* tabLayout = new QVBoxLayout(cxtbBase);
    tabLayout->addLayout(grid);
    tabLayout->addSpacing(kSwitchesSpacing);
    tabLayout->addLayout(checks);
    tabLayout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    if (above)
        layout->addLayout(above);
    layout->addWidget(cxChInfo);
    layout->addLayout(buttons);
}

void ChannelWindowBase::Commit(const QString& label, const std::function<void()>& store) {
    // The label is trimmed, so an empty caption or value leaves no stray space in the step name.
    // ShowChannel follows every edit so the form shows what the image really took.
    context_.Document.Edit(label.trimmed(), store);
    ShowChannel();
}

void ChannelWindowBase::CommitForm(const QString& caption, const QString& value) {
    Commit(caption + QLatin1Char(' ') + value, [this] { StoreChannel(); });
}

void ChannelWindowBase::ToneEntry(QComboBox* list, const QLabel* caption) {
    // loading_ drops signals raised while the form is being filled. toneBusy_ drops a nested call,
    // e.g. editingFinished raised when a message box from AcceptTone takes the focus.
    if (loading_ || toneBusy_)
        return;
    toneBusy_ = true;
    if (const std::optional<int> position = AcceptTone(context_, list)) {
        // loading_ is held while the accepted item is shown, so signals from the redisplay store
        // nothing.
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

void ChannelWindowBase::ToneDblClick(QComboBox* list, const QLabel* caption) {
    // A picked tone is put in the list and then passed through ToneEntry, so it is checked and
    // committed exactly like a typed one.
    if (const std::optional<int> tone = PickTone(context_, this)) {
        loading_ = true;
        list->setCurrentIndex(*tone);
        list->setEditText(list->itemText(*tone));
        loading_ = false;
        ToneEntry(list, caption);
    }
}

void ChannelWindowBase::ListChosen(const QComboBox* list, const QLabel* caption) {
    if (loading_)
        return;
    CommitForm(caption->text(), list->currentText());
}

void ChannelWindowBase::CheckClick(const QCheckBox* box) {
    if (loading_)
        return;
    // The ampersand of the mnemonic is removed, so the step is named by the visible caption text.
    CommitForm(box->text().remove(QLatin1Char('&')), Flag(box->isChecked()));
}

bool ChannelWindowBase::eventFilter(QObject* watched, QEvent* event) {
    const bool tone = watched == cxRxDcts->lineEdit() || watched == cxTxDcts->lineEdit();
    const bool freq = watched == eRx || watched == eTX;
    if (!tone && !freq)
        return ChildForm::eventFilter(watched, event);
    // For a frequency entry this picks cxTxDcts, but list and caption are used only on the tone
    // paths.
    QComboBox* list = watched == cxRxDcts->lineEdit() ? cxRxDcts : cxTxDcts;
    const QLabel* caption = list == cxRxDcts ? decodeLabel : encodeLabel;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (tone && IsEnter(key)) {
            ToneEntry(list, caption);
            return true;
        }
        if (tone && IsPickerKey(key)) {
            ToneDblClick(list, caption);
            return true;
        }
        // Every other key goes to DropKey with the entry's key set, and DropKey decides whether
        // the key is swallowed.
        return DropKey(tone ? KeySet::Tone : KeySet::Frequency, key);
    }
    // A double click opens the picker only on the tone entries; frequency entries get the default
    // handling.
    if (event->type() == QEvent::MouseButtonDblClick && tone) {
        ToneDblClick(list, caption);
        return true;
    }
    return ChildForm::eventFilter(watched, event);
}

} // namespace kx5n
