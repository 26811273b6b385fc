// kx5n-cli batch: the batch window's fill of a range of memory channels, on a data file.
//
// The options are the window's inputs and start from its initial state. Where the window clamps
// a value silently, the tool refuses it instead: a script must not fill a radio with frequencies
// or tones it did not ask for. Values inside their range are rounded as the window's entries
// round them, by the fill itself.

#include "BatchFill.h"
#include "CliCommands.h"
#include "CliCommon.h"
#include "CsvImport.h"
#include "DataFile.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "MessageText.h"
#include "TALL.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace kx5n::cli {

namespace {

// Given to the parser as the help's description through fromLatin1, so it must keep to Latin-1
// characters.
const char kBatchDescription[] =
    R"(Fills memory channels of the data file FILE as the Batch Edit window does
and writes it to OUT (default: FILE). Without options every channel gets the
band's lower limit, simplex, no tones, high power, wide, Epilogue on and no name.
Refused values write nothing.)";

// The name that UsageError puts before each message and into its "Try '... --help'" line.
const QString kBatchCommand = QStringLiteral("kx5n-cli batch");

[[noreturn]] void BatchUsage(const QString& message) {
    UsageError(kBatchCommand, message);
}

// The message's first line is a message-table text or kNotAccepted; the second names the option as
// shown, echoes the typed value cut short, and gives the detail. A --to of 0, for example, gives
// "Value not accepted." and then "--to 0: a channel is 1 to" followed by kMemoryChannels.
[[noreturn]] void RefuseOption(const QString& message, const QString& option, const QString& value,
                               const QString& detail) {
    throw CliError(ExitUsage,
                   QStringLiteral("%1\n%2 %3: %4").arg(message, option, Echoed(value), detail));
}

// Each user builds these options afresh. The parser that CmdBatch fills and the list the command
// table takes both come from All, and ReadFiles checks repetition over it, so an option missing
// from All is neither parsed nor checked.
struct BatchOptions {
    QCommandLineOption Out = InPlaceOutputOption();
    QCommandLineOption From{QStringLiteral("from"),
                            QStringLiteral("First channel, 1 to 108 (default: all channels)."),
                            QStringLiteral("N")};
    QCommandLineOption To{QStringLiteral("to"), QStringLiteral("Last channel, 1 to 108."),
                          QStringLiteral("M")};
    QCommandLineOption Clear{QStringLiteral("clear"),
                             QStringLiteral("Delete the channels; nothing else is written.")};
    QCommandLineOption Rx{QStringLiteral("rx"),
                          QStringLiteral("RX begin frequency (default: the lower limit)."),
                          QStringLiteral("MHZ")};
    QCommandLineOption RxStep{QStringLiteral("rx-step"),
                              QStringLiteral("RX step, 0 to 70 (default 0)."),
                              QStringLiteral("MHZ")};
    QCommandLineOption RxDesc{QStringLiteral("rx-desc"), QStringLiteral("RX steps downwards.")};
    QCommandLineOption TxMode{QStringLiteral("tx-mode"),
                              QStringLiteral("default (TX = RX), excursion or begin."),
                              QStringLiteral("MODE")};
    QCommandLineOption Excursion{QStringLiteral("excursion"),
                                 QStringLiteral("Excursion, 0 to 70 (tx-mode excursion)."),
                                 QStringLiteral("MHZ")};
    QCommandLineOption Dup{QStringLiteral("dup"),
                           QStringLiteral("plus (default) or minus (tx-mode excursion)."),
                           QStringLiteral("SIGN")};
    QCommandLineOption Tx{QStringLiteral("tx"),
                          QStringLiteral("TX begin frequency (tx-mode begin)."),
                          QStringLiteral("MHZ")};
    QCommandLineOption TxStep{QStringLiteral("tx-step"),
                              QStringLiteral("TX step, 0 to 70 (tx-mode begin)."),
                              QStringLiteral("MHZ")};
    QCommandLineOption TxDesc{QStringLiteral("tx-desc"),
                              QStringLiteral("TX steps downwards (tx-mode begin).")};
    QCommandLineOption RxTone{
        QStringLiteral("rx-tone"),
        QStringLiteral("RX begin tone index 0 to 262: 0 none, 1-50 CTCSS, 51-156 DCS N, "
                       "157-262 DCS I (default 0)."),
        QStringLiteral("INDEX")};
    QCommandLineOption RxToneSpace{QStringLiteral("rx-tone-space"),
                                   QStringLiteral("RX tone index step (default 0)."),
                                   QStringLiteral("K")};
    QCommandLineOption RxToneDesc{QStringLiteral("rx-tone-desc"),
                                  QStringLiteral("RX tone steps downwards.")};
    QCommandLineOption RxToneRandom{QStringLiteral("rx-tone-random"),
                                    QStringLiteral("RX tones drawn at random.")};
    QCommandLineOption TxToneMode{QStringLiteral("tx-tone-mode"),
                                  QStringLiteral("default (TX tone = RX tone) or begin."),
                                  QStringLiteral("MODE")};
    QCommandLineOption TxTone{QStringLiteral("tx-tone"),
                              QStringLiteral("TX begin tone index (tx-tone-mode begin)."),
                              QStringLiteral("INDEX")};
    QCommandLineOption TxToneSpace{QStringLiteral("tx-tone-space"),
                                   QStringLiteral("TX tone index step (tx-tone-mode begin)."),
                                   QStringLiteral("K")};
    QCommandLineOption TxToneDesc{QStringLiteral("tx-tone-desc"),
                                  QStringLiteral("TX tone steps downwards (tx-tone-mode begin).")};
    QCommandLineOption TxToneRandom{
        QStringLiteral("tx-tone-random"),
        QStringLiteral("TX tones drawn at random (tx-tone-mode begin).")};
    QCommandLineOption Power{QStringLiteral("power"), QStringLiteral("low or high (default)."),
                             QStringLiteral("LEVEL")};
    QCommandLineOption Width{QStringLiteral("width"), QStringLiteral("narrow or wide (default)."),
                             QStringLiteral("WIDTH")};
    QCommandLineOption Checked{
        QStringLiteral("checked"),
        QStringLiteral("Comma-separated boxes to check among compander, busy_lock, scrambler, "
                       "epilogue, vox, scan (default: epilogue; empty: none)."),
        QStringLiteral("LIST")};
    QCommandLineOption Name{QStringLiteral("name"),
                            QStringLiteral("Name of every channel, up to 6 characters."),
                            QStringLiteral("TEXT")};
    QCommandLineOption NameNumber{QStringLiteral("name-number"),
                                  QStringLiteral("Name each channel by its number.")};
    QCommandLineOption Seed{QStringLiteral("seed"),
                            QStringLiteral("Seed of the random tones, to repeat them."),
                            QStringLiteral("N")};

    // The parser is given the options in this order, and its help lists them in the same order.
    std::vector<const QCommandLineOption*> All() const {
        return {&Out,     &From,        &To,          &Clear,        &Rx,           &RxStep,
                &RxDesc,  &TxMode,      &Excursion,   &Dup,          &Tx,           &TxStep,
                &TxDesc,  &RxTone,      &RxToneSpace, &RxToneDesc,   &RxToneRandom, &TxToneMode,
                &TxTone,  &TxToneSpace, &TxToneDesc,  &TxToneRandom, &Power,        &Width,
                &Checked, &Name,        &NameNumber,  &Seed};
    }
};

// The first name decides the form: Out, named "o" and "output", shows as "-o", and From shows as
// "--from".
QString Shown(const QCommandLineOption& option) {
    const QStringList names = option.names();
    return (names.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + names.first();
}

// One of a few words, as typed in any case.
int Choice(const QCommandLineParser& parser, const QCommandLineOption& option,
           const QStringList& words, int fallback) {
    if (!parser.isSet(option)) {
        return fallback;
    }
    const QString value = parser.value(option);
    // The value is trimmed and lowered before an exact match, so " Minus " picks index 1 of plus
    // and minus, and an empty value matches no word. Callers turn the index straight into an enum
    // or compare it to 1, so each word list must follow that order.
    const qsizetype index = words.indexOf(value.trimmed().toLower());
    if (index < 0) {
        BatchUsage(QStringLiteral("%1 takes %2, not '%3'")
                       .arg(Shown(option), words.join(QStringLiteral(" or ")), Echoed(value)));
    }
    return int(index);
}

// A whole number, or nullopt when the option is absent; a text that is none is refused.
std::optional<qint64> Integer(const QCommandLineParser& parser, const QCommandLineOption& option) {
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    const QString value = parser.value(option);
    bool ok = false;
    // The text is trimmed, then read in base 10: "12abc", "1.5", an empty text and a number past
    // the qint64 range all fail and are refused, never cut short.
    const qint64 n = value.trimmed().toLongLong(&ok);
    if (!ok) {
        RefuseOption(kNotAccepted, Shown(option), value, QStringLiteral("not a whole number"));
    }
    return n;
}

// A number of MHz as the window's entries take it; the range is checked once the file's band is
// known.
std::optional<double> Frequency(const TLanguage& messages, const QCommandLineParser& parser,
                                const QCommandLineOption& option) {
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    const QString value = parser.value(option);
    double f = 0;
    try {
        // ParseDecimal's ConvertError and a non-finite result get the same refusal. NaN must not
        // get through, because BeginOption uses NaN for a begin frequency that was not given.
        f = ParseDecimal(value.trimmed());
    } catch (const ConvertError&) {
        RefuseOption(messages.OutRange, Shown(option), value,
                     QStringLiteral("not a number of MHz"));
    }
    if (!std::isfinite(f)) {
        RefuseOption(messages.OutRange, Shown(option), value,
                     QStringLiteral("not a number of MHz"));
    }
    return f;
}

int ChannelOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                  int fallback) {
    const std::optional<qint64> n = Integer(parser, option);
    if (!n) {
        return fallback;
    }
    // The range is checked on the 64-bit value before the narrowing to int, so a huge number is
    // refused rather than wrapped into range; when absent, --from gives 1 and --to gives
    // kMemoryChannels.
    if (*n < 1 || *n > kMemoryChannels) {
        RefuseOption(kNotAccepted, Shown(option), parser.value(option),
                     QStringLiteral("a channel is 1 to %1").arg(kMemoryChannels));
    }
    return int(*n);
}

int ToneIndex(const QCommandLineParser& parser, const QCommandLineOption& option) {
    // An absent option gives index 0, no tone; kToneCount itself is already one past the last
    // index.
    const std::optional<qint64> n = Integer(parser, option);
    if (!n) {
        return 0;
    }
    if (*n < 0 || *n >= kToneCount) {
        RefuseOption(kNotAccepted, Shown(option), parser.value(option),
                     QStringLiteral("a tone index is 0 to %1 (0 none, 1-50 CTCSS, 51-156 DCS N, "
                                    "157-262 DCS I)")
                         .arg(kToneCount - 1));
    }
    return int(*n);
}

// The window's space edit takes digits only. A space past the whole list moves to its end at
// once, as the largest one does.
int ToneSpace(const QCommandLineParser& parser, const QCommandLineOption& option) {
    const std::optional<qint64> n = Integer(parser, option);
    if (!n) {
        return 0;
    }
    if (*n < 0) {
        RefuseOption(
            kNotAccepted, Shown(option), parser.value(option),
            QStringLiteral("a space is a whole number from 0 (the direction is its own option)"));
    }
    // Negatives are refused because the direction has its own flag. A larger space is cut to
    // kToneCount, which also keeps the narrowing to int in range: 5000 becomes kToneCount.
    return int(std::min<qint64>(*n, kToneCount));
}

// Options that only count in a state of other options; given outside it they would be ignored
// silently, so they are refused.
void RequireFor(const QCommandLineParser& parser,
                const std::vector<const QCommandLineOption*>& options, bool allowed,
                const QString& reason) {
    // The first option in the list's order that is set while not allowed is refused, e.g. "--dup
    // needs --tx-mode excursion"; when allowed is true, every option passes.
    for (const QCommandLineOption* option : options) {
        if (parser.isSet(*option) && !allowed) {
            BatchUsage(QStringLiteral("%1 %2").arg(Shown(*option), reason));
        }
    }
}

void Report(const QList<int>& channels, const QString& what) {
    // Empty lists print nothing, so a fill that held nothing reports nothing.
    if (!channels.isEmpty()) {
        PrintOut(QStringLiteral("%1: channels %2").arg(what, ChannelRanges(channels)));
    }
}

// What parsing yields before any file is read: the names of FILE and OUT, the fill's inputs, and
// the begin frequencies still to be checked against the band.
struct BatchArguments {
    QString File;
    QString Out;
    TBatchInput Input;
    // Frequencies that were typed, checked against the band once the file is read.
    struct Typed {
        // Points into the BatchOptions that was parsed, which must outlive CheckBand; it is used
        // only to name the option.
        const QCommandLineOption* Option;
        // The text as typed, which the refusal echoes instead of the parsed number.
        QString Text;
        double MHz;
    };
    std::vector<Typed> BandFrequencies;
};

// A step or the excursion: 0 when not given.
double StepOption(const TLanguage& messages, const QCommandLineParser& parser,
                  const QCommandLineOption& option) {
    const std::optional<double> f = Frequency(messages, parser, option);
    // Compared as To10Hz values with both ends inclusive, so 0 and kBatchMaxStepMHz pass and a
    // negative step is refused; an absent option gives a step of 0.
    if (f && (To10Hz(*f) < 0 || To10Hz(*f) > To10Hz(kBatchMaxStepMHz))) {
        RefuseOption(messages.ErrRange, Shown(option), parser.value(option),
                     QStringLiteral("a step or excursion is 0 to 70 MHz"));
    }
    return f.value_or(0);
}

// A begin frequency, kept for the band check once the file is read. Begin frequencies that were
// not given start at the band's lower limit, which is known only then: NaN is what the entries
// turn into the lower limit.
double BeginOption(const TLanguage& messages, const QCommandLineParser& parser,
                   const QCommandLineOption& option, BatchArguments& a) {
    const std::optional<double> f = Frequency(messages, parser, option);
    if (f) {
        // Only typed begin frequencies are recorded, in reading order, so CheckBand refuses --rx
        // before --tx.
        a.BandFrequencies.push_back({&option, parser.value(option), *f});
    }
    return f.value_or(std::nan(""));
}

void ReadFiles(const QCommandLineParser& parser, const BatchOptions& o, const QStringList& args,
               BatchArguments& a) {
    // args[0], "kx5n-cli batch", names the command in the message when the number of files is not
    // one.
    a.File = OneFileArgument(parser, args.value(0));
    a.Out = InPlaceOutput(parser, o.Out, kBatchCommand, a.File);
    for (const QCommandLineOption* option : o.All()) {
        // The parser keeps every value of a repeated option, but value() returns only the last, so
        // a second value would silently win; the first such option in All's order is refused
        // instead.
        if (parser.values(*option).size() > 1) {
            BatchUsage(QStringLiteral("%1 given twice").arg(Shown(*option)));
        }
    }
}

void ReadRange(const QCommandLineParser& parser, const BatchOptions& o, TBatchInput& in) {
    // --clear is read first because it decides whether any fill option may be given at all.
    in.ClearData = parser.isSet(o.Clear);
    RequireFor(parser, {&o.Rx,          &o.RxStep,     &o.RxDesc,       &o.TxMode,     &o.Excursion,
                        &o.Dup,         &o.Tx,         &o.TxStep,       &o.TxDesc,     &o.RxTone,
                        &o.RxToneSpace, &o.RxToneDesc, &o.RxToneRandom, &o.TxToneMode, &o.TxTone,
                        &o.TxToneSpace, &o.TxToneDesc, &o.TxToneRandom, &o.Power,      &o.Width,
                        &o.Checked,     &o.Name,       &o.NameNumber},
               !in.ClearData, QStringLiteral("cannot go with --clear, which writes nothing else"));

    // AllChannels holds only when neither end is given: --from 50 alone fills 50 to
    // kMemoryChannels with AllChannels false.
    in.AllChannels = !parser.isSet(o.From) && !parser.isSet(o.To);
    in.From = ChannelOption(parser, o.From, 1);
    in.To = ChannelOption(parser, o.To, kMemoryChannels);
    // Equal ends fill one channel; --from 20 --to 10 is refused before the file is opened.
    if (in.To < in.From) {
        throw CliError(ExitUsage,
                       FillIn(u"%1\n--from %2 --to %3: the last channel lies below the first",
                              kNotAccepted, in.From, in.To));
    }
}

void ReadFrequencies(const TLanguage& messages, const QCommandLineParser& parser,
                     const BatchOptions& o, BatchArguments& a) {
    TBatchInput& in = a.Input;
    in.RxBegin = BeginOption(messages, parser, o.Rx, a);
    in.RxStep = StepOption(messages, parser, o.RxStep);
    in.RxDescending = parser.isSet(o.RxDesc);

    const QStringList txModes = {QStringLiteral("default"), QStringLiteral("excursion"),
                                 QStringLiteral("begin")};
    // The mode is read before the options that depend on it, so that RequireFor refuses them
    // before they are parsed as numbers. The cast relies on txModes following TBatchTxMode's
    // order.
    in.TxMode = TBatchTxMode(Choice(parser, o.TxMode, txModes, 0));
    RequireFor(parser, {&o.Excursion, &o.Dup}, in.TxMode == TBatchTxMode::Excursion,
               QStringLiteral("needs --tx-mode excursion"));
    RequireFor(parser, {&o.Tx, &o.TxStep, &o.TxDesc}, in.TxMode == TBatchTxMode::Begin,
               QStringLiteral("needs --tx-mode begin"));
    // This is read in every mode: outside excursion mode the option was refused above, so here it
    // yields 0.
    in.Excursion = StepOption(messages, parser, o.Excursion);
    // Index 1 is minus; an absent --dup gives plus.
    in.DupMinus = Choice(parser, o.Dup, {QStringLiteral("plus"), QStringLiteral("minus")}, 0) == 1;
    in.TxBegin = BeginOption(messages, parser, o.Tx, a);
    in.TxStep = StepOption(messages, parser, o.TxStep);
    in.TxDescending = parser.isSet(o.TxDesc);
}

void ReadTones(const QCommandLineParser& parser, const BatchOptions& o, TBatchInput& in) {
    in.RxToneRandom = parser.isSet(o.RxToneRandom);
    RequireFor(
        parser, {&o.RxTone, &o.RxToneSpace, &o.RxToneDesc}, !in.RxToneRandom,
        QStringLiteral("cannot go with --rx-tone-random: random tones neither begin nor step"));
    in.RxTone = ToneIndex(parser, o.RxTone);
    in.RxToneSpace = ToneSpace(parser, o.RxToneSpace);
    in.RxToneDescending = parser.isSet(o.RxToneDesc);

    const QStringList toneModes = {QStringLiteral("default"), QStringLiteral("begin")};
    in.TxToneMode = TBatchTxToneMode(Choice(parser, o.TxToneMode, toneModes, 0));
    // --tx-tone-random given without --tx-tone-mode begin is refused here, before the random check
    // below could name a different conflict.
    RequireFor(parser, {&o.TxTone, &o.TxToneSpace, &o.TxToneDesc, &o.TxToneRandom},
               in.TxToneMode == TBatchTxToneMode::Begin,
               QStringLiteral("needs --tx-tone-mode begin"));
    in.TxToneRandom = parser.isSet(o.TxToneRandom);
    RequireFor(
        parser, {&o.TxTone, &o.TxToneSpace, &o.TxToneDesc}, !in.TxToneRandom,
        QStringLiteral("cannot go with --tx-tone-random: random tones neither begin nor step"));
    // In default tone mode these options were refused above, so the TX begin index and space stay
    // 0 there.
    in.TxTone = ToneIndex(parser, o.TxTone);
    in.TxToneSpace = ToneSpace(parser, o.TxToneSpace);
    in.TxToneDescending = parser.isSet(o.TxToneDesc);
}

void ReadCheckedBoxes(const QCommandLineParser& parser, const BatchOptions& o, TBatchInput& in) {
    // Without --checked the TBatchInput defaults stand, which the help gives as Epilogue alone.
    if (!parser.isSet(o.Checked)) {
        return;
    }
    const QStringList boxes = {QStringLiteral("compander"), QStringLiteral("busy_lock"),
                               QStringLiteral("scrambler"), QStringLiteral("epilogue"),
                               QStringLiteral("vox"),       QStringLiteral("scan")};
    // boxes and fields run in parallel: the index of a matched word picks the flag, so both lists
    // must keep the same order.
    bool* const fields[] = {&in.Compander, &in.BusyLock, &in.Scrambler,
                            &in.Epilogue,  &in.Vox,      &in.ScanAdd};
    // A given list is the whole set: every box is cleared first, so --checked vox turns Epilogue
    // off, and an empty list, split with SkipEmptyParts, leaves no box checked.
    for (bool* field : fields) {
        *field = false;
    }
    const QString list = parser.value(o.Checked);
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Items are trimmed and lowered, so " Busy_Lock" matches; a repeated item only sets its
        // flag again.
        const qsizetype index = boxes.indexOf(item.trimmed().toLower());
        if (index < 0) {
            BatchUsage(QStringLiteral("--checked takes a list of %1, not '%2'")
                           .arg(boxes.join(QStringLiteral(", ")), Echoed(item)));
        }
        *fields[index] = true;
    }
}

void ReadName(const QCommandLineParser& parser, const BatchOptions& o, TBatchInput& in) {
    in.NameByNumber = parser.isSet(o.NameNumber);
    if (!parser.isSet(o.Name)) {
        return;
    }
    // Refused only when both are given; --name-number alone was already recorded above.
    if (in.NameByNumber) {
        BatchUsage(QStringLiteral("--name and --name-number exclude each other"));
    }
    // The name edit is upper case; lower-case letters have no code of their own.
    const QString name = parser.value(o.Name).toUpper();
    // The length is counted after upper-casing, in UTF-16 units as QString counts them.
    if (name.size() > kChannelNameLength) {
        RefuseOption(kNotAccepted, Shown(o.Name), parser.value(o.Name),
                     QStringLiteral("a name has at most %1 characters").arg(kChannelNameLength));
    }
    // The first character that CanStoreNameChar refuses is named in the message, so "ab.c" is
    // refused naming the dot.
    const QString refused = FirstRefusedChar(name, CanStoreNameChar);
    if (!refused.isEmpty()) {
        RefuseOption(kNotAccepted, Shown(o.Name), parser.value(o.Name),
                     QStringLiteral("%1 cannot be stored in a name, which holds A-Z, 0-9, blanks "
                                    "and - * +")
                         .arg(refused));
    }
    // The upper-cased text is stored, so --name abc names each channel "ABC".
    in.Name = name;
}

void ReadSeed(const QCommandLineParser& parser, const BatchOptions& o, TBatchInput& in) {
    if (const std::optional<qint64> seed = Integer(parser, o.Seed)) {
        // Checked on the 64-bit value so that the narrowing to quint32 keeps it whole; when
        // absent, the TBatchInput default seed stands.
        if (*seed < 0 || *seed > qint64(std::numeric_limits<quint32>::max())) {
            RefuseOption(
                kNotAccepted, Shown(o.Seed), parser.value(o.Seed),
                QStringLiteral("a seed is 0 to %1").arg(std::numeric_limits<quint32>::max()));
        }
        in.Seed = quint32(*seed);
    }
}

// The options are read in the order of the window's inputs, so that of several wrong options
// the first in that order is the one refused.
BatchArguments ParseBatchArguments(const TLanguage& messages, const QCommandLineParser& parser,
                                   const BatchOptions& o, const QStringList& args) {
    // Every check here runs before CmdBatch touches the file, so a refusal leaves it unread and
    // unwritten.
    BatchArguments a;
    ReadFiles(parser, o, args, a);
    ReadRange(parser, o, a.Input);
    ReadFrequencies(messages, parser, o, a);
    ReadTones(parser, o, a.Input);
    // Index 1 is the default for both: high power and wide, as the description says.
    a.Input.HighPower =
        Choice(parser, o.Power, {QStringLiteral("low"), QStringLiteral("high")}, 1) == 1;
    a.Input.Wide =
        Choice(parser, o.Width, {QStringLiteral("narrow"), QStringLiteral("wide")}, 1) == 1;
    ReadCheckedBoxes(parser, o, a.Input);
    ReadName(parser, o, a.Input);
    ReadSeed(parser, o, a.Input);
    return a;
}

// Begin frequencies lie inside the band, and still do once rounded onto the grid: user-defined
// limits may lie off the grid the step selects.
void CheckBand(const Target& target, const BatchArguments& a) {
    // Both limits and each frequency are compared as To10Hz values, both ends inclusive.
    const qint64 lo = To10Hz(target.Config.LowerLimit);
    const qint64 hi = To10Hz(target.Config.UpperLimit);
    const QString band =
        QStringLiteral("the band %1 - %2 MHz")
            .arg(FormatFreq(target.Config.LowerLimit), FormatFreq(target.Config.UpperLimit));
    for (const auto& [option, typed, f] : a.BandFrequencies) {
        // The typed value is tested first: with limits of 136 and 174 MHz, --rx 180 is refused
        // here.
        if (To10Hz(f) < lo || To10Hz(f) > hi) {
            RefuseOption(target.Messages.ErrRange, Shown(*option), typed,
                         QStringLiteral("outside ") + band);
        }
        // Then comes where the entry puts it: a value inside the band that EnterBatchFreq moves
        // past a limit is refused, naming the value it would become.
        const double entered =
            EnterBatchFreq(target.Config, f, target.Config.LowerLimit, target.Config.UpperLimit);
        if (To10Hz(entered) < lo || To10Hz(entered) > hi) {
            RefuseOption(target.Messages.ErrRange, Shown(*option), typed,
                         QStringLiteral("rounds to %1, outside %2").arg(FormatFreq(entered), band));
        }
    }
}

} // namespace

// Copies of every option in All's order, for the command table; the BatchOptions they come from is
// local.
QList<QCommandLineOption> CmdBatchOptions() {
    const BatchOptions all;
    QList<QCommandLineOption> options;
    for (const QCommandLineOption* option : all.All()) {
        options << *option;
    }
    return options;
}

int CmdBatch(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kBatchDescription));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file to fill."));
    const BatchOptions options;
    for (const QCommandLineOption* option : options.All()) {
        parser.addOption(*option);
    }
    // False means --help was printed, which counts as success.
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    // Every refusal of an option happens here, before the file is checked, locked or read.
    const BatchArguments batch = ParseBatchArguments(context.Messages(), parser, options, args);
    // Runs before the lock, so a FIFO or a device named as its own output is refused without
    // waiting for one.
    RequireInPlaceFile(kBatchCommand, batch.File, batch.Out);
    // Held until the function returns, across the load and the write, so a parallel in-place edit
    // of the same file cannot slip between them; there is no lock when OUT is another file.
    const FileLock lock = LockInPlaceFile(batch.File, batch.Out);
    TALL config;
    // The header that LoadDataFile returns is not needed here; an unknown model ends the command
    // with ExitFile.
    LoadDataFile(batch.File, config, context.Messages());
    const Target target{config, context.Messages(), context.Clock};
    // Needs the loaded band, so it runs only now, and still before anything is filled or written.
    CheckBand(target, batch);

    const TBatchResult result = BatchFill(config, batch.Input);
    // The file is dated by the context's clock rather than by reading the system time here.
    WriteDataFile(config, batch.Out, context.Now());

    // The reports follow the write, so a write that throws prints none of them.
    Report(result.RxHeld, QStringLiteral("RX frequency held at the band limit"));
    Report(result.TxHeld, QStringLiteral("TX frequency held at the band limit"));
    Report(result.RxToneHeld, QStringLiteral("RX tone held at the end of the tone list"));
    Report(result.TxToneHeld, QStringLiteral("TX tone held at the end of the tone list"));
    Report(result.RxToneKept, QStringLiteral("RX tone kept, the index names no tone"));
    Report(result.TxToneKept, QStringLiteral("TX tone kept, the index names no tone"));
    // The seed is printed whenever random tones were drawn, so passing it back as --seed repeats
    // them.
    if (result.UsedRandom) {
        PrintOut(QStringLiteral("Random tones: --seed %1").arg(result.Seed));
    }
    return ExitOk;
}

} // namespace kx5n::cli
