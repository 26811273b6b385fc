/*
 * Helpers shared by the channel editors: they build the editable tone list, decide which key
 * presses an entry drops, map a typed tone text to its list position, run the tone picker and
 * check a typed frequency against the band. The tone and frequency helpers report a rejected entry
 * with a notice through the context's services and then hand back a fallback or no value.
 * TChannelOptions::Show and Store mirror each other: Show turns most flag bits into inverted check
 * states and Store inverts them back through BitText, so a load and a store leave the channel as
 * it was.
 */
#include "ChannelControls.h"

#include "ChannelRows.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "TALL.h"
#include "TonePickerDialog.h"
#include "common/ConfigDocument.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <utility>

namespace kx5n {

QComboBox* MakeToneList(QWidget* parent, const char* name, QObject* keyFilter) {
    QComboBox* list = MakeList(parent, name, ToneTexts());
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMaxVisibleItems(20);
    // Only "None" is a word; the tones read alike in every language.
    list->setProperty("tag", kTagFirstOnly);
    // Typed keys reach the list's text field, not the list, so the filter watches the field.
    list->lineEdit()->installEventFilter(keyFilter);
    return list;
}

QString Flag(bool checked) {
    return checked ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
}

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool IsPickerKey(const QKeyEvent* key) {
    // Only the keypad modifier is tolerated, so Shift+F3 or Ctrl+F3 do not open the picker.
    return key->key() == Qt::Key_F3 && !(key->modifiers() & ~Qt::KeypadModifier);
}

bool DropKey(KeySet set, const QKeyEvent* key) {
    // Editing, moving and shortcuts carry no text or a control character: they always pass.
    const QString text = key->text();
    // A held Control or Alt marks a shortcut, which passes even with a printable text.
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    const bool digitOrPoint = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                              c == QLatin1Char('.') || c == QLocale().decimalPoint().at(0);
    switch (set) {
    case KeySet::Frequency:
        return !digitOrPoint;
    case KeySet::Tone:
        return !(digitOrPoint || QStringLiteral("DINdin").contains(c));
    case KeySet::Name:
        // Names fall through to the letter, digit and sign test below; only ASCII letters count,
        // so "é" is dropped.
        break;
    }
    const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return !(letter || digit || QStringLiteral(" *+-").contains(c));
}

std::optional<int> ToneListPosition(const QComboBox* list, const QString& typed) {
    // The list's own texts: "None" may be translated.
    QStringList tones;
    tones.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        tones.append(list->itemText(i));
    return TonePosition(tones, typed);
}

std::optional<int> PickTone(const TUiContext& context, QWidget* parent) {
    TonePickerDialog picker(context, parent);
    context.Services.RunTonePicker(picker);
    return picker.ChosenTone();
}

double CheckTypedFrequency(const TUiContext& context, const QString& text) {
    const TALL& all = context.Document.Config();
    const TFreqEntry checked = EnterFreq(all, text);
    if (checked.verdict == TFreqEntry::InBand)
        return checked.value;
    const TLanguage& messages = context.Catalogue.Messages();
    ShowMessageBox(context.Services, messages.Caution, messages.ErrRange, kMsgInfo);
    // A text that is no number falls back to the lower limit; any other rejected entry returns the
    // value EnterFreq gave back.
    return checked.verdict == TFreqEntry::NotNumber ? all.LowerLimit : checked.value;
}

std::optional<int> AcceptTone(const TUiContext& context, const QComboBox* list) {
    const std::optional<int> found = ToneListPosition(list, list->currentText());
    // A position of -1 would reach the record as the first CTCSS tone.
    if (!found) {
        const TLanguage& messages = context.Catalogue.Messages();
        ShowMessageBox(context.Services, messages.Caution, messages.ToneMissing, kMsgInfo);
    }
    return found;
}

QString BitText(bool set) {
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

void TChannelOptions::Show(const TChannel& ch) const {
    for (const auto& [list, tone] : {std::pair{RxTone, ch.RxTone}, std::pair{TxTone, ch.TxTone}}) {
        list->setCurrentIndex(tone);
        // The index, not the text: setting the same index again leaves a stale typed text.
        list->setEditText(list->itemText(tone));
    }
    Wide->setCurrentIndex(ch.Wide);
    Power->setCurrentIndex(ch.HighPower);
    TxStop->setCurrentIndex(ch.TxStop);
    Scan->setChecked(ch.ScanDel == 0);
    Compander->setChecked(ch.Compander == 0);
    BusyLock->setChecked(ch.BusyLock == 0);
    Scrambler->setChecked(ch.Scrambler == 0);
    Vox->setChecked(ch.Vox == 0);
    Epilogue->setChecked(ch.Epilogue == 1);
}

void TChannelOptions::Store(TALL& all, int n) const {
    // The lambda binds the configuration and channel, so each store names only a field code and
    // its text.
    const auto store = [&all, n](int code, const QString& text) {
        SetChannelField(all, n, code, text);
    };
    if (RxTone->currentIndex() >= 0)
        store(fcRxTone, QString::number(RxTone->currentIndex()));
    if (TxTone->currentIndex() >= 0)
        store(fcTxTone, QString::number(TxTone->currentIndex()));
    store(fcWide, QString::number(Wide->currentIndex()));
    store(fcPower, QString::number(Power->currentIndex()));
    store(fcTxStop, QString::number(TxStop->currentIndex()));
    // Worked round trip: a checked Scan box stores BitText(false), "0", which Show reads back as
    // ScanDel == 0, a checked box.
    store(fcBusyLock, BitText(!BusyLock->isChecked()));
    store(fcScan, BitText(!Scan->isChecked()));
    store(fcCompander, BitText(!Compander->isChecked()));
    store(fcScrambler, BitText(!Scrambler->isChecked()));
    store(fcEpilogue, BitText(Epilogue->isChecked()));
    store(fcVox, BitText(!Vox->isChecked()));
}

} // namespace kx5n
