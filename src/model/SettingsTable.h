#pragma once
// The one table of the radio-wide settings bytes 0x740..0x75F: for every byte the range and
// default that ValidateSettings enforces and, where a window edits the byte, the label and list
// that window is built from. The settings windows, their report rows, kx5n-cli set and compare
// all read their settings from here, so a byte's range, texts and place cannot drift apart.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <span>

namespace kx5n {

class TALL;

// How a window's list stands for its byte.
enum class SettingKind {
    Unedited, // no window edits the byte; only ValidateSettings keeps it in range
    Position, // the byte is the position of the list's selected entry
    KeyCode,  // the byte is a position of the hidden master list CodeList, found by the text
              // the visible list shows; the visible list leaves out kKeyLeftOutCode
    StepCode, // the byte is a step code; StepCodeToList and StepListToCode (Encodings.h) map it
              // to and from a position of the hidden list CodeList
};

// A list's tag: a language file translates none of its entries, or only the first; any other
// tag translates them all.
inline constexpr int kTagNoTranslate = -2;
inline constexpr int kTagFirstOnly = -3;

// The key function that the key lists leave out ("Light"): stored, it shows as position 0.
inline constexpr int kKeyLeftOutCode = 2;

struct TSettingRow {
    int Offset = 0;
    quint8 Max = 0;     // ValidateSettings keeps the byte in 0..Max ...
    quint8 Default = 0; // ... and puts this in its place otherwise
    SettingKind Kind = SettingKind::Unedited;
    // The editing window's object name ("fOptFun"); empty when no window edits the byte.
    QString Form{};
    // The label's component name (empty where the window names none) and built-in caption,
    // which is also the setting's name in the report.
    QString Label{};
    QString Caption{};
    // The list's component name and, for KeyCode and StepCode, the hidden list whose positions
    // number the stored values.
    QString List{};
    QString CodeList{};
    // The built-in entry texts, position 0 first: those of CodeList where there is one.
    QStringList Entries{};
    // The list's tag: kTagNoTranslate, kTagFirstOnly or 0.
    int Tag = 0;
    // Label and list are on view; a list placed outside the window's visible area is not.
    bool Visible = false;
    // Place among the window's report rows, 1 first; 0 when the window does not print the row.
    int ReportRank = 0;
    // Offset of the byte whose non-zero value enables the list; 0 when always enabled.
    int EnabledBy = 0;
    // What else a user of the row must know.
    QString Note{};
};

// All 32 rows, in ascending order of offset: row i is the byte at kSettingsBase + i.
std::span<const TSettingRow> SettingsTable();

// The row of the byte at offset; nullptr when offset is not a settings byte.
const TSettingRow* FindSetting(int offset);

// Stores value in the settings byte at offset of all's image.
// Throws Error, with the image untouched, when offset is not a settings byte or value lies
// outside the byte's 0..Max. Like the codec it does not set Modified; the caller decides what
// the store means.
void StoreSetting(TALL& all, int offset, int value);

} // namespace kx5n
