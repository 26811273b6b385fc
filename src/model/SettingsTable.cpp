/*
 * Holds the one table of the 32 radio-wide settings bytes and the lookups built on it. MakeRows
 * builds every row once, with list texts from small helpers. SettingsTable keeps that array in
 * static storage for the life of the program. FindSetting maps an offset to its row by index,
 * which works only because the rows run in ascending, gap-free offset order. StoreSetting uses
 * FindSetting and the row's Max to check a value before it writes the byte into a TALL image.
 */
#include "SettingsTable.h"

#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "MessageText.h"
#include "TALL.h"

#include <array>
#include <initializer_list>

namespace kx5n {

namespace {

// Turns literal texts into list entries in the order given. Each text is read as Latin-1, so only
// ASCII or Latin-1 literals give the intended entries.
QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) {
        list.append(QString::fromLatin1(text));
    }
    return list;
}

// "first", "first + step", ... up to "last".
QStringList Numbers(int first, int last, int step = 1) {
    QStringList list;
    // Counts up while n stays at or below last, so step must be positive. For example, Numbers(30,
    // 300, 30) gives "30", "60", ..., "300": ten entries. A first above last gives an empty list.
    for (int n = first; n <= last; n += step) {
        list.append(QString::number(n));
    }
    return list;
}

// A list of durations whose first entry switches the function off.
QStringList OffThen(const QStringList& numbers) {
    // Every entry of numbers moves one position up, because "Off" takes position 0. For example,
    // OffThen(Numbers(30, 180, 30)) gives "Off", "30", ..., "180": seven entries at positions
    // 0..6, matching the APO row's Max of 6.
    return QStringList{QStringLiteral("Off")} + numbers;
}

// Offsets as the image map writes them; a negative number is no offset and stays decimal.
QString Hex(int offset) {
    // A negative offset would come out as "0x-..." below, so it is written as a plain decimal
    // ("-5"). A non-negative offset is written in upper-case hex, so 0x75a becomes "0x75A".
    if (offset < 0) {
        return QString::number(offset);
    }
    return QStringLiteral("0x%1").arg(QString::number(offset, 16).toUpper());
}

using Rows = std::array<TSettingRow, kSettingsSize>;

// Each row uses C++20 designated initializers, so the designators must keep TSettingRow's field
// order or the row will not compile. A field left out keeps its default from TSettingRow. Kind
// then stays Unedited, Form stays empty, Visible stays false, ReportRank stays 0 and EnabledBy
// stays 0, which is how the first three rows mark bytes no window edits.
Rows MakeRows() {
    // The window names, list texts and notes below are built once and copied into each row that
    // shares them. This keeps rows on the same window, or with the same entries, from differing by
    // a typo.
    const QString optFun = QStringLiteral("fOptFun");
    const QString keyFun = QStringLiteral("fKeyFun");
    const QString voxFun = QStringLiteral("fVoxFun");
    const QString scanFun = QStringLiteral("fScanFun");
    const QString fmFun = QStringLiteral("fFmFun");
    const QString freqEdit = QStringLiteral("fFreqEdit");
    const QStringList offOn = Texts({"Off", "On"});
    const QStringList noYes = Texts({"No", "Yes"});
    const QStringList keyFunctions = Texts(
        {"OFF", "Momentary Monitor", "Light", "Electricity", "Tx 1750Hz", "Alarm-1", "Alarm-2"});
    // Both key rows, 0x754 and 0x755, carry this note. The code it describes is the
    // kKeyLeftOutCode value from the header.
    const QString keyNote = QStringLiteral(
        "The code is the position in cxKey_List of the text the list shows. The list is rebuilt "
        "from cxKey_List without \"Light\" (code 2), which therefore shows as \"OFF\" and is "
        "stored as 0 once either key list changes.");
    const QString unedited =
        QStringLiteral("No window edits it; only ValidateSettings keeps it in range.");
    const QString noListEntry = QStringLiteral(
        "ValidateSettings lets through values that have no entry; the list then shows none.");

    // Row i must be the byte at kSettingsBase + i, because FindSetting indexes by position. A new
    // row therefore goes in its offset's place, and no row may be skipped. The row given
    // kStepCodeOffset sits where 0x756 falls between 0x755 and 0x757. Where Max exceeds the last
    // entry's position, the extra values have no text. For example, TX Time Out has 11 entries
    // (0..10) against a Max of 40, as its note records.
    return Rows{{
        {.Offset = 0x740, .Max = 15, .Default = 1, .Note = unedited},
        {.Offset = 0x741, .Max = 107, .Default = 0, .Note = unedited},
        {.Offset = 0x742, .Max = 19, .Default = 0, .Note = unedited},
        {.Offset = 0x743,
         .Max = 15,
         .Default = 15,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La1"),
         .Caption = QStringLiteral("Volume"),
         .List = QStringLiteral("cxVol"),
         .Entries = Numbers(0, 15),
         .Tag = kTagNoTranslate,
         .Visible = true,
         .ReportRank = 1},
        {.Offset = 0x744,
         .Max = 15,
         .Default = 15,
         .Kind = SettingKind::Position,
         .Form = fmFun,
         .Label = QStringLiteral("L1"),
         .Caption = QStringLiteral("FM VOL"),
         .List = QStringLiteral("cxFMVol"),
         .Entries = Numbers(0, 15),
         .Visible = true},
        {.Offset = 0x745,
         .Max = 255,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La16"),
         .Caption = QStringLiteral("Chs Mode"),
         .List = QStringLiteral("cxSMode"),
         .Entries = Texts({"Chs Freq.", "Chs Name"}),
         .Visible = true,
         .Note = noListEntry + QStringLiteral(" On view but not printed.")},
        {.Offset = 0x746, .Max = 255, .Default = 0, .Note = unedited},
        {.Offset = 0x747,
         .Max = 1,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La4"),
         .Caption = QStringLiteral("DW"),
         .List = QStringLiteral("cxDW"),
         .Entries = offOn,
         .Visible = true,
         .ReportRank = 4},
        {.Offset = 0x748,
         .Max = 9,
         .Default = 4,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La2"),
         .Caption = QStringLiteral("Squelch level "),
         .List = QStringLiteral("cxSQL"),
         .Entries = Numbers(0, 9),
         .Tag = kTagNoTranslate,
         .Visible = true,
         .ReportRank = 2},
        {.Offset = 0x749,
         .Max = 40,
         .Default = 8,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La3"),
         .Caption = QStringLiteral("TX Time Out[s]"),
         .List = QStringLiteral("cxTOT"),
         .Entries = OffThen(Numbers(30, 300, 30)),
         .Tag = kTagFirstOnly,
         .Visible = true,
         .ReportRank = 3,
         .Note = QStringLiteral("Position p means p x 30 s. ") + noListEntry},
        {.Offset = 0x74A,
         .Max = 2,
         .Default = 1,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La5"),
         .Caption = QStringLiteral("LAMP"),
         .List = QStringLiteral("cxLamp"),
         .Entries = Texts({"Off", "Auto", "On"}),
         .Visible = true,
         .ReportRank = 5},
        {.Offset = 0x74B,
         .Max = 1,
         .Default = 1,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La7"),
         .Caption = QStringLiteral("Key Lock"),
         .List = QStringLiteral("cxKeyLock"),
         .Entries = Texts({"Auto", "Manual"}),
         .Visible = true,
         .ReportRank = 7},
        {.Offset = 0x74C,
         .Max = 2,
         .Default = 2,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La6"),
         .Caption = QStringLiteral("Key Tone"),
         .List = QStringLiteral("cxKeyTone"),
         .Entries = Texts({"Off", "Tone", "Voice"}),
         .Visible = true,
         .ReportRank = 6},
        {.Offset = 0x74D,
         .Max = 4,
         .Default = 4,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La8"),
         .Caption = QStringLiteral("Battery Save"),
         .List = QStringLiteral("cxRate"),
         .Entries = Texts({"OFF", "1:1", "1:2", "1:3", "1:4"}),
         .Visible = true,
         .ReportRank = 8},
        {.Offset = 0x74E,
         .Max = 1,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La12"),
         .Caption = QStringLiteral("Voice Language"),
         .List = QStringLiteral("cxVoice"),
         .Entries = Texts({"Chinese", "English"})},
        {.Offset = 0x74F,
         .Max = 1,
         .Default = 1,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La0"),
         .Caption = QStringLiteral("Open Tone"),
         .List = QStringLiteral("cxOpenTone"),
         .Entries = offOn},
        {.Offset = 0x750,
         .Max = 8,
         .Default = 4,
         .Kind = SettingKind::Position,
         .Form = voxFun,
         .Label = QStringLiteral("L1"),
         .Caption = QStringLiteral("VOX Gain Level"),
         .List = QStringLiteral("cxVox"),
         .Entries = Numbers(1, 9),
         .Tag = kTagFirstOnly,
         .Visible = true,
         .ReportRank = 1,
         .Note = QStringLiteral("Position p means gain level p + 1.")},
        {.Offset = 0x751,
         .Max = 5,
         .Default = 1,
         .Kind = SettingKind::Position,
         .Form = voxFun,
         .Label = QStringLiteral("L2"),
         .Caption = QStringLiteral("VOX Delay Time[s]"),
         .List = QStringLiteral("cxVoxDely"),
         .Entries = Texts({"0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}),
         .ReportRank = 2,
         .Note = QStringLiteral("Printed although not on view.")},
        {.Offset = 0x752,
         .Max = 1,
         .Default = 1,
         .Kind = SettingKind::Position,
         .Form = voxFun,
         .Label = QStringLiteral("L3"),
         .Caption = QStringLiteral("Vox Inhibit on Receive"),
         .List = QStringLiteral("cxRxDis"),
         .Entries = noYes},
        {.Offset = 0x753,
         .Max = 6,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La10"),
         .Caption = QStringLiteral("APO [Min]"),
         .List = QStringLiteral("cxAPO"),
         .Entries = OffThen(Numbers(30, 180, 30)),
         .Tag = kTagFirstOnly,
         .Visible = true,
         .ReportRank = 10,
         .Note = QStringLiteral("Position p means p x 30 minutes.")},
        {.Offset = 0x754,
         .Max = 6,
         .Default = 3,
         .Kind = SettingKind::KeyCode,
         .Form = keyFun,
         .Label = QStringLiteral("L1"),
         .Caption = QStringLiteral("Key - 1"),
         .List = QStringLiteral("cxKey1"),
         .CodeList = QStringLiteral("cxKey_List"),
         .Entries = keyFunctions,
         .Visible = true,
         .ReportRank = 1,
         .Note = keyNote},
        {.Offset = 0x755,
         .Max = 6,
         .Default = 1,
         .Kind = SettingKind::KeyCode,
         .Form = keyFun,
         .Label = QStringLiteral("L2"),
         .Caption = QStringLiteral("Key - 2"),
         .List = QStringLiteral("cxKey2"),
         .CodeList = QStringLiteral("cxKey_List"),
         .Entries = keyFunctions,
         .Visible = true,
         .Note = keyNote},
        {.Offset = kStepCodeOffset,
         .Max = 6,
         .Default = 2,
         .Kind = SettingKind::StepCode,
         .Form = freqEdit,
         .Caption = QStringLiteral("Freq. Step[kHz]"),
         .List = QStringLiteral("cxFreqStep"),
         .CodeList = QStringLiteral("cxStep"),
         .Entries = StepListTexts(),
         .Visible = true,
         .Note = QStringLiteral(
             "The frequency channel's step and the grid its frequency is rounded to; a new step "
             "re-rounds the channel's frequency and offset. cxFreqStep is cxStep without "
             "\" 10.00\" and \"  5.00\" on every model but 5N56, and is matched to it by text.")},
        {.Offset = 0x757,
         .Max = 4,
         .Default = 2,
         .Kind = SettingKind::Position,
         .Form = fmFun,
         .Label = QStringLiteral("L2"),
         .Caption = QStringLiteral("FM Step[kHz]"),
         .List = QStringLiteral("cxFMStep"),
         .Entries = Texts({"25", "50", "100", "200", "500"})},
        {.Offset = 0x758,
         .Max = 2,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = scanFun,
         .Label = QStringLiteral("L3"),
         .Caption = QStringLiteral("Scan Mode"),
         .List = QStringLiteral("cxScanMode"),
         .Entries = Texts({"TE", "SO", "CO"}),
         .Visible = true},
        {.Offset = 0x759,
         .Max = 9,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = scanFun,
         .Label = QStringLiteral("L1"),
         .Caption = QStringLiteral("Scan Speed[ms]"),
         .List = QStringLiteral("cxScanSpeed"),
         .Entries = Numbers(50, 500, 50),
         .Note = QStringLiteral("Placed below the window's visible area.")},
        {.Offset = 0x75A,
         .Max = 28,
         .Default = 12,
         .Kind = SettingKind::Position,
         .Form = scanFun,
         .Label = QStringLiteral("L2"),
         .Caption = QStringLiteral("Dropout Delay Time[s]"),
         .List = QStringLiteral("cxScanDely"),
         .Entries = Numbers(3, 30),
         .Note = QStringLiteral("Placed below the window's visible area. Position p means p + 3 "
                                "s. ") +
                 noListEntry},
        {.Offset = 0x75B,
         .Max = 1,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = scanFun,
         .Label = QStringLiteral("L4"),
         .Caption = QStringLiteral("Priority"),
         .List = QStringLiteral("cxPriority"),
         .Entries = noYes,
         .Visible = true},
        {.Offset = 0x75C,
         .Max = 107,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = scanFun,
         .Label = QStringLiteral("L5"),
         .Caption = QStringLiteral("Priority Channel"),
         .List = QStringLiteral("cxPriCh"),
         .Entries = Numbers(1, kMemoryChannels),
         .Visible = true,
         .EnabledBy = 0x75B,
         .Note = QStringLiteral("Position p is channel p + 1. The window adds the entries when "
                                "it loads; disabling the list keeps the byte.")},
        {.Offset = 0x75D,
         .Max = 1,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La9"),
         .Caption = QStringLiteral("Incept Alarm"),
         .List = QStringLiteral("cxAlt"),
         .Entries = offOn,
         .Visible = true,
         .ReportRank = 9},
        {.Offset = 0x75E,
         .Max = 255,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La14"),
         .Caption = QStringLiteral("High Vol Inhibit Tx"),
         .List = QStringLiteral("cxHighTx"),
         .Entries = offOn,
         .Note = noListEntry},
        {.Offset = 0x75F,
         .Max = 255,
         .Default = 0,
         .Kind = SettingKind::Position,
         .Form = optFun,
         .Label = QStringLiteral("La15"),
         .Caption = QStringLiteral("Low Vol Inhibit Tx"),
         .List = QStringLiteral("cxLowTx"),
         .Entries = offOn,
         .Note = noListEntry},
    }};
}

} // namespace

// The static local is built on the first call only. That initialization is thread-safe under C++11
// and later. The returned span points into this static array, so callers may keep it for the life
// of the program.
std::span<const TSettingRow> SettingsTable() {
    static const Rows rows = MakeRows();
    return rows;
}

const TSettingRow* FindSetting(int offset) {
    // Offsets outside kSettingsBase..kSettingsBase + kSettingsSize - 1 have no row. Inside that
    // range the row is found by subtraction. For example, 0x745 gives index 5, the "Chs Mode" row.
    if (offset < kSettingsBase || offset >= kSettingsBase + kSettingsSize) {
        return nullptr;
    }
    return &SettingsTable()[std::size_t(offset - kSettingsBase)];
}

void StoreSetting(TALL& all, int offset, int value) {
    // The offset and the value are both checked before anything is written. So either error leaves
    // the image as it was.
    const TSettingRow* row = FindSetting(offset);
    if (row == nullptr) {
        // For example, offset 0x760 gives "0x760 is not a settings byte; the settings are 0x740 to
        // 0x75F".
        throw Error(
            QStringLiteral("%1 is not a settings byte; the settings are %2 to %3")
                .arg(Hex(offset), Hex(kSettingsBase), Hex(kSettingsBase + kSettingsSize - 1)));
    }
    // Only the row's Max bounds the value; whether the value has a list entry does not matter. For
    // example, the LAMP row (0x74A, Max 2) rejects 3 with "0x74A takes 0 to 2, not 3". The same
    // row accepts any value from 0 to 2.
    if (value < 0 || value > row->Max) {
        throw Error(FillIn(u"%1 takes 0 to %2, not %3", Hex(offset), row->Max, value));
    }
    // The image is indexed by the absolute offset, not by the row index. The cast loses nothing,
    // because value is at most Max, which is itself a byte.
    all.Image[std::size_t(offset)] = quint8(value);
}

} // namespace kx5n
