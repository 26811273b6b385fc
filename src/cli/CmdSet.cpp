// kx5n-cli set: changes single values of a data file, in the order given, all or nothing.
//
// The operations run on the configuration in memory and the file is written only when every
// one of them succeeded, so a refused value never leaves a half-changed file. Nothing is decoded
// on the way: bytes that no operation touches stay exactly as they were read.

#include "CliCommands.h"
#include "CliCommon.h"
#include "ConfigState.h"
#include "DataFile.h"
#include "Encodings.h"
#include "FmCheck.h"
#include "ImageCodec.h"
#include "MessageText.h"
#include "RadioInfo.h"
#include "SettingsTable.h"
#include "TALL.h"

#include <QCommandLineOption>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace kx5n::cli {

namespace {

const QString kSetCommand = QStringLiteral("kx5n-cli set");

const char kSetHelpHead[] = R"(Usage: kx5n-cli set FILE [-o OUT] OPERATION...
Changes values of the data file FILE and writes it to OUT (default: FILE). The operations run
in the order given; when one is refused, nothing is written.
)";
const char kSetHelpTail[] = R"(
Channel fields:
  rx, tx, offset           MHz; an empty rx deletes a memory channel, an empty tx is rx
  shift                    0 none, 1 plus, 2 minus
  rx_tone, tx_tone         tone index 0 to 262 (0 none, 1-50 CTCSS, 51-156 DCS N, 157-262 DCS I)
  tx_stop, busy_lock, wide, power, compander, scrambler, scan, epilogue, vox
                           the raw bit, 0 or 1
  name                     up to 6 characters
A memory channel must be in use (have an rx) before its other fields are set.
)";

// The options: the help's list of operations and the table of commands are made from them, and
// the arguments are matched against their names.
struct SetOptions {
    QCommandLineOption Out = OutputOption(QStringLiteral("the data file to write (default: FILE)"));
    QCommandLineOption Channel{QStringLiteral("channel"),
                               QStringLiteral("memory channel N (1 to 108)"),
                               QStringLiteral("N FIELD=TEXT")};
    QCommandLineOption Vfo{QStringLiteral("vfo"), QStringLiteral("the frequency channel"),
                           QStringLiteral("FIELD=TEXT")};
    QCommandLineOption Fm{
        QStringLiteral("fm"),
        QStringLiteral("FM channel K (0 to 19) or K=current; an empty TEXT empties a channel"),
        QStringLiteral("K=TEXT")};
    QCommandLineOption Setting{
        QStringLiteral("setting"),
        QStringLiteral("a settings byte, OFFSET 0x740 to 0x75F (or 1856 to 1887)"),
        QStringLiteral("OFFSET=VALUE")};
    QCommandLineOption Serial{QStringLiteral("serial"),
                              QStringLiteral("the serial number, up to 16 characters"),
                              QStringLiteral("TEXT")};

    QList<QCommandLineOption> Operations() const { return {Channel, Vfo, Fm, Setting, Serial}; }
    QList<QCommandLineOption> All() const { return QList{Out} + Operations(); }
};

// An option's name as it is typed: "-o", "--output".
QString Typed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Whether the argument word is option, by any of its names.
bool Is(const QString& word, const QCommandLineOption& option) {
    const QStringList names = option.names();
    return std::any_of(names.begin(), names.end(),
                       [&word](const QString& name) { return word == Typed(name); });
}

// The help: the option and the operations listed from their definitions, between the fixed
// texts.
QString SetHelp() {
    // The width of the name column; the descriptions start after it.
    constexpr int kOptionNameWidth = 25;
    const auto lines = [](const QString& title, const QList<QCommandLineOption>& options) {
        QString text = QLatin1Char('\n') + title + QStringLiteral(":\n");
        for (const QCommandLineOption& option : options) {
            QStringList spelled;
            for (const QString& name : option.names())
                spelled << Typed(name);
            const QString shown =
                spelled.join(QStringLiteral(", ")) + QLatin1Char(' ') + option.valueName();
            text += QStringLiteral("  ") + shown.leftJustified(kOptionNameWidth) +
                    option.description() + QLatin1Char('\n');
        }
        return text;
    };
    const SetOptions o;
    QString help = QString::fromLatin1(kSetHelpHead);
    help += lines(QStringLiteral("Options"), {o.Out});
    help += lines(QStringLiteral("Operations"), o.Operations());
    return help + QString::fromLatin1(kSetHelpTail);
}

// The field names of the channel operations, in the order of their field codes.
const std::map<QString, int>& FieldCodes() {
    static const std::map<QString, int> codes = {
        {QStringLiteral("rx"), fcRxFreq},           {QStringLiteral("tx"), fcTxFreq},
        {QStringLiteral("offset"), fcOffset},       {QStringLiteral("shift"), fcShift},
        {QStringLiteral("rx_tone"), fcRxTone},      {QStringLiteral("tx_tone"), fcTxTone},
        {QStringLiteral("tx_stop"), fcTxStop},      {QStringLiteral("busy_lock"), fcBusyLock},
        {QStringLiteral("wide"), fcWide},           {QStringLiteral("power"), fcPower},
        {QStringLiteral("compander"), fcCompander}, {QStringLiteral("scrambler"), fcScrambler},
        {QStringLiteral("scan"), fcScan},           {QStringLiteral("name"), fcName},
        {QStringLiteral("epilogue"), fcEpilogue},   {QStringLiteral("vox"), fcVox},
    };
    return codes;
}

enum class OpKind { Channel, Fm, Setting, Serial };

struct Operation {
    OpKind Kind;
    QString Shown; // the operation as typed, for messages
    int Channel = 0;
    QString Key;
    QString Value;
};

struct SetArguments {
    QString File;
    QString Out;
    std::vector<Operation> Operations;
};

[[noreturn]] void SetUsage(const QString& message) {
    UsageError(kSetCommand, message);
}

[[noreturn]] void RefuseOperation(const Operation& op, const QString& message,
                                  const QString& detail) {
    throw CliError(ExitUsage, QStringLiteral("%1\n%2: %3").arg(message, op.Shown, detail));
}

// "KEY=TEXT": the key is what stands before the first '=', the text may be empty.
std::pair<QString, QString> SplitAssignment(const QString& option, const QString& text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0) {
        SetUsage(QStringLiteral("%1 expects KEY=VALUE, not '%2'").arg(option, Echoed(text)));
    }
    return {text.left(eq).trimmed(), text.mid(eq + 1)};
}

// A whole number, decimal or with a 0x prefix; nullopt otherwise.
std::optional<int> ParseInteger(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const int value = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                          ? t.mid(2).toInt(&ok, 16)
                          : t.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// QCommandLineParser would lose the order of repeated, mixed options, and that order is the
// meaning of the command; so these few forms are taken apart here.
SetArguments ParseSetArguments(const QStringList& args, bool& help) {
    SetArguments result;
    help = false;
    const SetOptions o;
    auto next = [&](qsizetype& i, const QString& option) {
        if (i + 1 >= args.size()) {
            SetUsage(QStringLiteral("%1 needs a value").arg(option));
        }
        return args[++i];
    };
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            help = true;
            return result;
        }
        if (Is(a, o.Out)) {
            if (!result.Out.isEmpty()) {
                SetUsage(QStringLiteral("-o given twice"));
            }
            result.Out = OutputName(kSetCommand, next(i, a));
        } else if (Is(a, o.Channel)) {
            Operation op{OpKind::Channel, a, 0, {}, {}};
            const QString number = next(i, a);
            const QString assignment = next(i, a);
            op.Shown = QStringLiteral("--channel %1 %2").arg(Echoed(number), Echoed(assignment));
            const std::optional<int> n = ParseInteger(number);
            if (!n || *n < 1 || *n > kMemoryChannels) {
                SetUsage(FillIn(u"--channel takes a channel number 1 to %1, not '%2'",
                                kMemoryChannels, Echoed(number)));
            }
            op.Channel = *n;
            std::tie(op.Key, op.Value) = SplitAssignment(a, assignment);
            result.Operations.push_back(op);
        } else if (Is(a, o.Vfo)) {
            Operation op{OpKind::Channel, a, kVfoChannel, {}, {}};
            const QString assignment = next(i, a);
            op.Shown = QStringLiteral("--vfo %1").arg(Echoed(assignment));
            std::tie(op.Key, op.Value) = SplitAssignment(a, assignment);
            result.Operations.push_back(op);
        } else if (Is(a, o.Fm) || Is(a, o.Setting)) {
            Operation op{Is(a, o.Fm) ? OpKind::Fm : OpKind::Setting, a, 0, {}, {}};
            const QString assignment = next(i, a);
            op.Shown = a + QLatin1Char(' ') + Echoed(assignment);
            std::tie(op.Key, op.Value) = SplitAssignment(a, assignment);
            result.Operations.push_back(op);
        } else if (Is(a, o.Serial)) {
            Operation op{OpKind::Serial, a, 0, {}, {}};
            op.Value = next(i, a);
            op.Shown = QStringLiteral("--serial %1").arg(Echoed(op.Value));
            result.Operations.push_back(op);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            SetUsage(QStringLiteral("unknown option '%1'").arg(Echoed(a)));
        } else if (result.File.isEmpty()) {
            result.File = a;
        } else {
            SetUsage(QStringLiteral("unexpected argument '%1'").arg(Echoed(a)));
        }
    }
    if (result.File.isEmpty()) {
        SetUsage(QStringLiteral("no data file given"));
    }
    if (result.Operations.empty()) {
        SetUsage(QStringLiteral("no operation given"));
    }
    if (result.Out.isEmpty()) {
        result.Out = result.File;
    }
    // The keys are checked before the file is even read, so a typo costs nothing.
    for (const Operation& op : result.Operations) {
        if (op.Kind == OpKind::Channel && FieldCodes().count(op.Key.toLower()) == 0) {
            SetUsage(
                QStringLiteral("unknown channel field '%1' in %2").arg(Echoed(op.Key), op.Shown));
        }
    }
    return result;
}

// What ParseFreqText takes for "no frequency": nothing, or nothing before "MHz". Its own -1
// answer cannot tell that apart from a typed -1, which must not delete a channel.
bool IsEmptyFreqText(const QString& text) {
    const qsizetype mhz = text.indexOf(QLatin1String("MHz"));
    return (mhz >= 0 ? text.left(mhz) : text).trimmed().isEmpty();
}

// ParseFreqText reads up to "MHz" and no further; "146MHzjunk" would store 146 although the
// text meant something else, so anything but blanks after the unit is refused.
void RequireNothingAfterUnit(const Target& target, const Operation& op, const QString& text,
                             const QString& what) {
    if (!FreqTextRest(text).trimmed().isEmpty()) {
        RefuseOperation(
            op, target.Messages.OutRange,
            QStringLiteral("'%1' is not %2: nothing may follow MHz").arg(Echoed(text), what));
    }
}

// A frequency text as the channel editors take it, refused rather than clamped: a script must
// not end up with a radio on a frequency it did not ask for. Returns nullopt for an empty text.
std::optional<double> CheckedFrequency(const Target& target, const Operation& op,
                                       const QString& text) {
    RequireNothingAfterUnit(target, op, text, QStringLiteral("a frequency"));
    if (IsEmptyFreqText(text)) {
        return std::nullopt;
    }
    double f = 0;
    try {
        f = ParseFreqText(text.trimmed());
    } catch (const ConvertError&) {
        RefuseOperation(op, target.Messages.OutRange,
                        QStringLiteral("'%1' is not a frequency").arg(Echoed(text)));
    }
    if (!std::isfinite(f)) {
        RefuseOperation(op, target.Messages.OutRange,
                        QStringLiteral("'%1' is not a frequency").arg(Echoed(text)));
    }
    if (f < target.Config.LowerLimit || f > target.Config.UpperLimit) {
        RefuseOperation(
            op, target.Messages.ErrRange,
            QStringLiteral("outside the band %1 - %2 MHz")
                .arg(FormatFreq(target.Config.LowerLimit), FormatFreq(target.Config.UpperLimit)));
    }
    return f;
}

// The value that rounding onto the grid made may still fall outside user-defined limits that
// lie off the grid.
void CheckStoredFrequency(const Target& target, const Operation& op, const QString& stored) {
    if (stored.isEmpty()) {
        return;
    }
    const double f = ParseDecimal(stored);
    if (f < target.Config.LowerLimit || f > target.Config.UpperLimit) {
        RefuseOperation(op, target.Messages.ErrRange,
                        QStringLiteral("%1 rounds to %2, outside the band %3 - %4 MHz")
                            .arg(Echoed(op.Value), stored, FormatFreq(target.Config.LowerLimit),
                                 FormatFreq(target.Config.UpperLimit)));
    }
}

void RequireChoice(const Operation& op, const QString& text, const QStringList& choices) {
    if (!choices.contains(text.trimmed())) {
        RefuseOperation(op, kNotAccepted,
                        QStringLiteral("%1 takes %2, not '%3'")
                            .arg(op.Key, choices.join(QStringLiteral(", ")), Echoed(text)));
    }
}

void ApplyChannel(const Target& target, const Operation& op) {
    const int code = FieldCodes().at(op.Key.toLower());
    const int n = op.Channel;
    if (code != fcRxFreq && n != kVfoChannel && !ChannelInUse(target.Config, n)) {
        RefuseOperation(op, QStringLiteral("Channel not in use."),
                        QStringLiteral("channel %1 is empty; give it an rx first").arg(n));
    }
    QString text = op.Value;
    switch (code) {
    case fcRxFreq:
    case fcTxFreq: {
        const std::optional<double> f = CheckedFrequency(target, op, text);
        if (!f && code == fcRxFreq && n == kVfoChannel) {
            RefuseOperation(op, target.Messages.OutRange,
                            QStringLiteral("the frequency channel needs an rx"));
        }
        CheckStoredFrequency(target, op, SetChannelField(target.Config, n, code, text.trimmed()));
        return;
    }
    case fcOffset: {
        double offset = 0;
        RequireNothingAfterUnit(target, op, text, QStringLiteral("an offset"));
        if (!IsEmptyFreqText(text)) {
            try {
                offset = ParseFreqText(text.trimmed());
            } catch (const ConvertError&) {
                RefuseOperation(op, target.Messages.OutRange,
                                QStringLiteral("'%1' is not an offset").arg(Echoed(text)));
            }
        }
        // Decoding drops offsets above 70 MHz, so a larger one would not survive the next read.
        if (!std::isfinite(offset) || offset < 0 || offset > 70.0) {
            RefuseOperation(op, target.Messages.ErrRange,
                            QStringLiteral("an offset is 0 to 70 MHz"));
        }
        SetChannelField(target.Config, n, code, text.trimmed());
        return;
    }
    case fcShift:
        RequireChoice(op, text, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        break;
    case fcRxTone:
    case fcTxTone: {
        const std::optional<int> index = ParseInteger(text);
        if (!index || *index < 0 || *index >= kToneCount) {
            RefuseOperation(
                op, kNotAccepted,
                FillIn(u"a tone index is 0 to %1, not '%2'", kToneCount - 1, Echoed(text)));
        }
        text = QString::number(*index);
        break;
    }
    case fcName: {
        // The channel editors take names in upper case; lower-case letters have no code.
        text = text.trimmed().toUpper();
        if (text.size() > kChannelNameLength) {
            RefuseOperation(
                op, kNotAccepted,
                QStringLiteral("a name has at most %1 characters").arg(kChannelNameLength));
        }
        const QString refused = FirstRefusedChar(text, CanStoreNameChar);
        if (!refused.isEmpty()) {
            RefuseOperation(
                op, kNotAccepted,
                QStringLiteral("%1 cannot be stored in a name, which holds A-Z, 0-9, blanks "
                               "and - * +")
                    .arg(refused));
        }
        break;
    }
    default: // the one-bit fields
        RequireChoice(op, text, {QStringLiteral("0"), QStringLiteral("1")});
        break;
    }
    SetChannelField(target.Config, n, code, text.trimmed());
}

void ApplyFm(const Target& target, const Operation& op) {
    int k = kFmCurrent;
    if (op.Key.toLower() != QLatin1String("current")) {
        const std::optional<int> index = ParseInteger(op.Key);
        if (!index || *index < 0 || *index >= kFmChannels) {
            RefuseOperation(
                op, kNotAccepted,
                QStringLiteral("an FM channel is 0 to %1 or current").arg(kFmChannels - 1));
        }
        k = *index;
    }
    QString text = op.Value.trimmed();
    if (text.isEmpty()) {
        // As the FM window: clearing a channel empties it, clearing the current frequency is 76.
        WriteFmChannel(target.Config, k, k == kFmCurrent ? FormatFreq(kFmLowestMHz) : QString());
        return;
    }
    const FmCheckResult checked = CheckFmFrequency(text);
    if (checked.OutRange) {
        RefuseOperation(op, target.Messages.OutRange,
                        QStringLiteral("'%1' is not a frequency").arg(Echoed(text)));
    }
    // The FM window moves such a value to the band's end; a script gets what it asked or nothing.
    if (checked.Clamped) {
        RefuseOperation(op, target.Messages.ErrRange,
                        QStringLiteral("outside the FM band %1 - %2 MHz")
                            .arg(QString::number(kFmLowestMHz), QString::number(kFmHighestMHz)));
    }
    WriteFmChannel(target.Config, k, checked.Text);
}

// The settings table's range is the one ValidateSettings enforces, so a value stored here
// survives the next open of the file unchanged.
void ApplySetting(const Target& target, const Operation& op) {
    const std::optional<int> offset = ParseInteger(op.Key);
    const TSettingRow* row = offset ? FindSetting(*offset) : nullptr;
    if (row == nullptr) {
        const int last = kSettingsBase + kSettingsSize - 1;
        RefuseOperation(op, kNotAccepted,
                        QStringLiteral("a settings offset is 0x%1 to 0x%2")
                            .arg(QString::number(kSettingsBase, 16).toUpper(),
                                 QString::number(last, 16).toUpper()));
    }
    const std::optional<int> value = ParseInteger(op.Value);
    if (!value) {
        RefuseOperation(
            op, kNotAccepted,
            FillIn(u"0x%1 takes 0 to %2", QString::number(*offset, 16).toUpper(), row->Max));
    }
    try {
        StoreSetting(target.Config, *offset, *value);
    } catch (const Error& e) {
        RefuseOperation(op, kNotAccepted, e.message());
    }
}

void ApplySerial(const Target& target, const Operation& op) {
    // The information window's serial field is upper case and holds 16 characters.
    const QString text = op.Value.toUpper();
    if (text.size() > kSerialSize) {
        RefuseOperation(
            op, kNotAccepted,
            QStringLiteral("a serial number has at most %1 characters").arg(kSerialSize));
    }
    const QString refused = FirstRefusedChar(text, CanStoreSerialChar);
    if (!refused.isEmpty()) {
        RefuseOperation(
            op, kNotAccepted,
            QStringLiteral("%1 cannot be stored in a serial number, which holds printable "
                           "ASCII characters only")
                .arg(refused));
    }
    if (!StoreSerial(target.Config, text)) {
        RefuseOperation(
            op, kNotAccepted,
            QStringLiteral("this configuration does not allow editing the serial number"));
    }
}

// The transmit frequency that shift and offset give a channel, as the next decode will see it.
// Decoding rewrites the record, so it decodes a copy: set must leave the record as the
// operations stored it.
double DecodedTxFreq(const Target& target, int n) {
    TALL copy = target.Config;
    TChannel channel;
    DecodeChannel(copy, n, channel);
    return channel.TxFreq;
}

// Shift and offset move the transmit frequency without naming it; once every operation has run,
// a channel they touched must still transmit inside the band.
void CheckTransmitInBand(const Target& target, const Operation& op) {
    if (op.Channel != kVfoChannel && !ChannelInUse(target.Config, op.Channel)) {
        return;
    }
    const qint64 tx = To10Hz(DecodedTxFreq(target, op.Channel));
    if (tx < To10Hz(target.Config.LowerLimit) || tx > To10Hz(target.Config.UpperLimit)) {
        RefuseOperation(
            op, target.Messages.ErrRange,
            QStringLiteral("the channel would transmit on %1, outside the band %2 - %3 MHz")
                .arg(FormatFreq(double(tx) / 100000.0), FormatFreq(target.Config.LowerLimit),
                     FormatFreq(target.Config.UpperLimit)));
    }
}

} // namespace

QList<QCommandLineOption> CmdSetOptions() {
    return SetOptions().All();
}

int CmdSet(const CliContext& context, const QStringList& args) {
    bool help = false;
    const SetArguments set = ParseSetArguments(args, help);
    if (help) {
        std::fputs(SetHelp().toUtf8().constData(), stdout);
        return ExitOk;
    }
    RequireInPlaceFile(kSetCommand, set.File, set.Out);
    const FileLock lock = LockInPlaceFile(set.File, set.Out);
    TALL config;
    LoadDataFile(set.File, config, context.Messages());
    const Target target{config, context.Messages(), context.Clock};
    // One action, as the windows' edits are: a refused operation undoes those before it.
    RunAtomically(config, [&set, &target] {
        for (const Operation& op : set.Operations) {
            switch (op.Kind) {
            case OpKind::Channel:
                ApplyChannel(target, op);
                break;
            case OpKind::Fm:
                ApplyFm(target, op);
                break;
            case OpKind::Setting:
                ApplySetting(target, op);
                break;
            case OpKind::Serial:
                ApplySerial(target, op);
                break;
            }
        }
        std::set<int> checked;
        for (auto op = set.Operations.rbegin(); op != set.Operations.rend(); ++op) {
            if (op->Kind == OpKind::Channel && checked.count(op->Channel) == 0) {
                const int code = FieldCodes().at(op->Key.toLower());
                if (code == fcShift || code == fcOffset) {
                    checked.insert(op->Channel);
                    CheckTransmitInBand(target, *op);
                }
            }
        }
    });
    WriteDataFile(config, set.Out, context.Now());
    return ExitOk;
}

} // namespace kx5n::cli
