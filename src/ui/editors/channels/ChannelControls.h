#pragma once
// What the channel editors share: the controls they are made of, the keys each kind of entry
// lets through, how a typed tone finds its place in the tone list, the tone picker, the band
// check of a typed frequency and the one way their changes reach the configuration.

#include "common/FormControls.h" // MakeList, MakeCheck, MakeLabel
#include "common/UiContext.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QWidget;

namespace kx5n {

class TALL;
class TChannel;

// The options of a channel that the channel form and the frequency channel window both show:
// the two tone lists, W/N, power, TX stop and the six switches. Both load and store them by the
// same rules, here.
struct TChannelOptions {
    QComboBox* RxTone = nullptr;
    QComboBox* TxTone = nullptr;
    QComboBox* Wide = nullptr;
    QComboBox* Power = nullptr;
    QComboBox* TxStop = nullptr;
    QCheckBox* BusyLock = nullptr;
    QCheckBox* Scan = nullptr;
    QCheckBox* Compander = nullptr;
    QCheckBox* Scrambler = nullptr;
    QCheckBox* Epilogue = nullptr;
    QCheckBox* Vox = nullptr;

    // A set flag bit shows as an unchecked box (busy lock, scan, compander, scrambler and VOX
    // off), except the epilogue's, which is on when set.
    void Show(const TChannel& ch) const;
    // Stores the options into channel n: the tones, W/N, power, TX stop, then the switches. A
    // tone list without a position keeps the channel's tone: -1 would store the first CTCSS tone.
    void Store(TALL& all, int n) const;
};

// A channel's tone list: the tone texts, typing allowed (the list stays the set of valid
// values), and keyFilter watching the typed keys.
QComboBox* MakeToneList(QWidget* parent, const char* name, QObject* keyFilter);

// A check box's state in the name of an undo step.
QString Flag(bool checked);

// The characters each kind of entry accepts.
enum class KeySet {
    Frequency, // digits and the decimal point
    Tone,      // digits, the decimal point, D, I and N in either case
    Name,      // space, "*", "+", "-", digits and letters
};
bool IsEnter(const QKeyEvent* key);
// The key on a tone list that opens the tone picker, as a double click does (F3).
bool IsPickerKey(const QKeyEvent* key);
// True when a key press is to be dropped: a printable character outside the set. Editing keys,
// moves and shortcuts always pass.
bool DropKey(KeySet set, const QKeyEvent* key);

// The position in the tone list of a typed tone text: an entry that matches it (in any case),
// else the entry that CheckToneText makes of it. An empty text is "None", position 0. No value
// when the radio has no such tone ("30.0", "D777N").
std::optional<int> ToneListPosition(const QComboBox* list, const QString& typed);

// Runs the tone picker modally over parent, through the services' picker runner; the chosen
// tone's position, if one was chosen.
std::optional<int> PickTone(const TUiContext& context, QWidget* parent);

// A typed frequency as the editors take it: in band as typed; past a limit, or not a number,
// the "ErrRange" notice under "Caution" and then the limit passed (the lower one for a text
// that is not a number).
double CheckTypedFrequency(const TUiContext& context, const QString& text);

// The position of the tone a list's text names (see ToneListPosition); when the radio has no
// such tone, the "ToneMissing" notice and no value, so that the channel keeps the tone it has.
std::optional<int> AcceptTone(const TUiContext& context, const QComboBox* list);

// The text a channel flag bit is stored with: "1" sets the bit, "0" clears it.
QString BitText(bool set);

} // namespace kx5n
