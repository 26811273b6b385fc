// kx5n-cli channels: moves memory channels of a data file around (insert, delete, move, sort)
// through the same functions as the channel grid's commands.
//
// A channel moves whole: its record, its empty bit and its scan bit, and the scan's priority
// channel follows it. A refused operation writes nothing.

#include "ChannelOrder.h"
#include "CliCommands.h"
#include "CliCommon.h"
#include "DataFile.h"
#include "ImageCodec.h"
#include "TALL.h"

#include <QCommandLineParser>

#include <optional>

namespace kx5n::cli {

namespace {

// The help text, set as the parser's description in CmdChannels. What it promises is carried out
// by InsertChannel, DeleteChannels, MoveChannels and SortChannels, so a change in their behaviour
// needs a change here too.
const char kChannelsDescription[] =
    R"(Moves memory channels of the data file FILE and writes it to OUT (default: FILE).
A channel moves with all its fields and its scan membership, and the scan's
priority channel follows its channel. Refused operations write nothing.

Operations:
  insert N        channels N to 107 move one place down, N becomes empty;
                  refused when channel 108 is in use
  delete N[-M]    channels N to M go, the channels below move up, the last
                  places become empty
  move N[-M] TO   the channels N to M move so that channel N lands at TO; the
                  channels in between shift to make room
  sort            a stable sort, empty channels last, by --by (default rx)
                  over --from to --to (default all channels))";

const QString kChannelsCommand = QStringLiteral("kx5n-cli channels");

// SortKey ends with a call to this function and has no return after it, so UsageError must never
// return to its caller.
[[noreturn]] void ChannelsUsage(const QString& message) {
    UsageError(kChannelsCommand, message);
}

struct ChannelsOptions {
    QCommandLineOption Out = InPlaceOutputOption();
    QCommandLineOption By{QStringLiteral("by"),
                          QStringLiteral("sort: rx (receive frequency, the default), name or "
                                         "tone (receive, then transmit tone)."),
                          QStringLiteral("KEY")};
    QCommandLineOption From{QStringLiteral("from"),
                            QStringLiteral("sort: first channel of the range (default 1)."),
                            QStringLiteral("N")};
    QCommandLineOption To{QStringLiteral("to"),
                          QStringLiteral("sort: last channel of the range (default 108)."),
                          QStringLiteral("M")};

    // Both the parser in CmdChannels and CmdChannelsOptions take their options from here, so a new
    // option field reaches neither unless it is also listed in this list.
    QList<QCommandLineOption> All() const { return {Out, By, From, To}; }
};

// A channel number 1..108, as typed.
int ChannelNumber(const QString& text, const QString& what) {
    bool ok = false;
    // Decimal only, after trimming. " 12 " gives 12, but "0x10" or "12a" leave ok false. Zero and
    // numbers above kMemoryChannels fail the range check, and every failure ends in a usage error.
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok || n < 1 || n > kMemoryChannels) {
        ChannelsUsage(QStringLiteral("%1 takes a channel number 1 to %2, not '%3'")
                          .arg(what)
                          .arg(kMemoryChannels)
                          .arg(Echoed(text)));
    }
    return n;
}

// "N" or "N-M".
std::pair<int, int> ChannelRange(const QString& text, const QString& what) {
    // The text is split at the first dash. "5" gives {5,5} and "5-9" gives {5,9}. "-3" fails
    // because its left part is empty. "5-9-12" fails because "9-12" is not a number. "9-5" is
    // refused by the order check below.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        const int n = ChannelNumber(text, what);
        return {n, n};
    }
    const int first = ChannelNumber(text.left(dash), what);
    const int last = ChannelNumber(text.mid(dash + 1), what);
    if (last < first) {
        ChannelsUsage(
            QStringLiteral("%1 takes N-M with M not below N, not '%2'").arg(what, Echoed(text)));
    }
    return {first, last};
}

// The match is exact and case-sensitive, so "RX" or " rx" is refused.
TSortKey SortKey(const QString& text) {
    if (text == QLatin1String("rx")) {
        return TSortKey::RxFreq;
    }
    if (text == QLatin1String("name")) {
        return TSortKey::Name;
    }
    if (text == QLatin1String("tone")) {
        return TSortKey::Tone;
    }
    ChannelsUsage(QStringLiteral("--by takes rx, name or tone, not '%1'").arg(Echoed(text)));
}

struct ChannelsArguments {
    QString File;
    QString Out;
    QString Op;
    // These defaults make a bare sort cover every channel. They also let --from or --to be given
    // alone: for example, --from 50 sorts 50 to kMemoryChannels.
    int First = 1;
    int Last = kMemoryChannels;
    // Only move sets To, so it stays 0 for the other operations.
    int To = 0;
    TSortKey Key = TSortKey::RxFreq;
};

ChannelsArguments ParseChannelsArguments(const QCommandLineParser& parser,
                                         const ChannelsOptions& o) {
    ChannelsArguments a;
    const QStringList words = parser.positionalArguments();
    // The file and the operation are both required. With an empty list the message names the
    // missing file first.
    if (words.size() < 2) {
        ChannelsUsage(words.isEmpty() ? QStringLiteral("no data file given")
                                      : QStringLiteral("no operation given"));
    }
    a.File = words[0];
    a.Op = words[1];
    a.Out = InPlaceOutput(parser, o.Out, kChannelsCommand, a.File);
    const QStringList rest = words.mid(2);
    // The count must match exactly. "move 3-5" without TO has one word instead of two, so it is
    // refused before any number is parsed.
    const auto expect = [&](qsizetype count, const QString& form) {
        if (rest.size() != count) {
            ChannelsUsage(QStringLiteral("%1 expects %2").arg(a.Op, form));
        }
    };
    const bool sortOptions = parser.isSet(o.By) || parser.isSet(o.From) || parser.isSet(o.To);
    // Sort options given with another operation are refused instead of ignored, so a mistyped
    // command changes nothing.
    if (a.Op != QLatin1String("sort") && sortOptions) {
        ChannelsUsage(QStringLiteral("--by, --from and --to belong to sort"));
    }
    if (a.Op == QLatin1String("insert")) {
        expect(1, QStringLiteral("a channel number N"));
        // For insert, First and Last hold the same number, and only First reaches InsertChannel.
        a.First = a.Last = ChannelNumber(rest[0], a.Op);
    } else if (a.Op == QLatin1String("delete")) {
        expect(1, QStringLiteral("channels N or N-M"));
        std::tie(a.First, a.Last) = ChannelRange(rest[0], a.Op);
    } else if (a.Op == QLatin1String("move")) {
        expect(2, QStringLiteral("channels N or N-M and the channel TO"));
        std::tie(a.First, a.Last) = ChannelRange(rest[0], a.Op);
        a.To = ChannelNumber(rest[1], a.Op);
    } else if (a.Op == QLatin1String("sort")) {
        expect(0, QStringLiteral("its options only"));
        if (parser.isSet(o.By)) {
            a.Key = SortKey(parser.value(o.By));
        }
        if (parser.isSet(o.From)) {
            a.First = ChannelNumber(parser.value(o.From), QStringLiteral("--from"));
        }
        if (parser.isSet(o.To)) {
            a.Last = ChannelNumber(parser.value(o.To), QStringLiteral("--to"));
        }
        // Each bound is first checked alone by ChannelNumber and then as a pair. "--from 20 --to
        // 10" is refused, while "--from 10 --to 10" sorts a single channel.
        if (a.Last < a.First) {
            ChannelsUsage(QStringLiteral("--to %1 lies before --from %2").arg(a.Last).arg(a.First));
        }
    } else {
        ChannelsUsage(QStringLiteral("unknown operation '%1': insert, delete, move or sort")
                          .arg(Echoed(a.Op)));
    }
    return a;
}

// ParseChannelsArguments has already refused unknown operations, so anything not matched below is
// sort. Of the four operations, only insert is given the messages.
TReorderResult ApplyOperation(const Target& target, const ChannelsArguments& a) {
    if (a.Op == QLatin1String("insert")) {
        return InsertChannel(target.Config, a.First, target.Messages);
    }
    if (a.Op == QLatin1String("delete")) {
        return DeleteChannels(target.Config, a.First, a.Last);
    }
    if (a.Op == QLatin1String("move")) {
        return MoveChannels(target.Config, a.First, a.Last, a.To);
    }
    return SortChannels(target.Config, a.First, a.Last, a.Key);
}

} // namespace

// This builds a fresh option set, the same as the one CmdChannels parses with, for the table of
// commands.
QList<QCommandLineOption> CmdChannelsOptions() {
    return ChannelsOptions().All();
}

int CmdChannels(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kChannelsDescription));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    parser.addPositionalArgument(QStringLiteral("OP"),
                                 QStringLiteral("insert N, delete N[-M], move N[-M] TO or sort."),
                                 QStringLiteral("OP [ARGS]"));
    const ChannelsOptions o;
    parser.addOptions(o.All());
    // A false result ends the command with ExitOk before any file is read or written.
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    const ChannelsArguments a = ParseChannelsArguments(parser, o);
    // The in-place check runs before the file is loaded, so a refused output path costs no read.
    RequireInPlaceFile(kChannelsCommand, a.File, a.Out);
    TALL config;
    LoadDataFile(a.File, config, context.Messages());
    const Target target{config, context.Messages(), context.Clock};
    TReorderResult result;
    // Errors raised by the operation become usage exits. This includes an insert while the last
    // channel is in use. The exit happens before WriteDataFile, so a refused operation writes
    // nothing.
    try {
        result = ApplyOperation(target, a);
    } catch (const Error& e) {
        throw CliError(ExitUsage, e.message());
    }
    // The file is written before anything is reported, so a report is printed only after a write
    // has succeeded.
    WriteDataFile(target.Config, a.Out, context.Now());
    // A deleted priority channel is reported with its old number. Otherwise a line appears only
    // when the number changed: a priority channel that moved from 12 to 13 prints "Priority
    // channel: 12 -> 13", and an unchanged one prints nothing.
    if (result.PriorityDeleted) {
        PrintOut(target.Messages.PriorityDeleted.arg(result.PriorityBefore));
    } else if (result.PriorityAfter != result.PriorityBefore) {
        PrintOut(QStringLiteral("Priority channel: %1 -> %2")
                     .arg(result.PriorityBefore)
                     .arg(result.PriorityAfter));
    }
    return ExitOk;
}

} // namespace kx5n::cli
