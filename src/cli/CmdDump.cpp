// kx5n-cli dump: every channel in use, the frequency channel, the FM channels and the settings
// bytes of a data file. Decoding normalises the image in memory only; nothing is written.

#include "CliCommands.h"
#include "CliCommon.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "MessageText.h"
#include "TALL.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdio>

namespace kx5n::cli {

namespace {

// The tone list is made once: the tool's locale is fixed before any command runs, and a dump asks
// it four times for each channel.
QString ToneText(int index) {
    // The static is built on the first call only; value() gives an empty string for an index
    // outside the list, so an unknown tone prints blank.
    static const QStringList tones = ToneTexts();
    return tones.value(index);
}

// Frequencies go out as formatted text and the flag fields as plain integers; each tone appears
// twice, as its index and as its text.
QJsonObject ChannelJson(int number, const TChannel& c) {
    return QJsonObject{
        {QStringLiteral("number"), number},
        {QStringLiteral("rx"), FormatFreq(c.RxFreq)},
        {QStringLiteral("tx"), FormatFreq(c.TxFreq)},
        {QStringLiteral("offset"), FormatFreq(c.Offset)},
        {QStringLiteral("shift"), int(c.Shift)},
        {QStringLiteral("rx_tone"), c.RxTone},
        {QStringLiteral("tx_tone"), c.TxTone},
        {QStringLiteral("rx_tone_text"), ToneText(c.RxTone)},
        {QStringLiteral("tx_tone_text"), ToneText(c.TxTone)},
        {QStringLiteral("tx_stop"), int(c.TxStop)},
        {QStringLiteral("busy_lock"), int(c.BusyLock)},
        {QStringLiteral("wide"), int(c.Wide)},
        {QStringLiteral("high_power"), int(c.HighPower)},
        {QStringLiteral("compander"), int(c.Compander)},
        {QStringLiteral("scrambler"), int(c.Scrambler)},
        {QStringLiteral("scan_del"), int(c.ScanDel)},
        {QStringLiteral("epilogue"), int(c.Epilogue)},
        {QStringLiteral("vox"), int(c.Vox)},
        {QStringLiteral("name"), c.Name},
    };
}

// A column of the channel table, aligned to the right under its heading.
QString Column(const QString& text, int width) {
    // rightJustified pads but does not cut, so a value wider than its column pushes the rest of
    // the line to the right.
    return text.rightJustified(width);
}
QString Column(int value, int width) {
    return Column(QString::number(value), width);
}

// The name goes in last and as it is: it may hold any character the radio shows.
QString ChannelLine(const QString& number, const TChannel& c) {
    // The widths here, each followed by one space, match the headings in kChannelHeader; changing
    // one means changing both.
    return QStringList{Column(number, 4),
                       Column(FormatFreq(c.RxFreq), 10),
                       Column(FormatFreq(c.TxFreq), 10),
                       Column(FormatFreq(c.Offset), 9),
                       Column(int(c.Shift), 5),
                       Column(ToneText(c.RxTone), 7),
                       Column(ToneText(c.TxTone), 7),
                       Column(int(c.TxStop), 6),
                       Column(int(c.BusyLock), 4),
                       Column(int(c.Wide), 4),
                       Column(int(c.HighPower), 5),
                       Column(int(c.Compander), 4),
                       Column(int(c.Scrambler), 4),
                       Column(int(c.ScanDel), 4),
                       Column(int(c.Epilogue), 3),
                       Column(int(c.Vox), 3),
                       c.Name}
        .join(QLatin1Char(' '));
}

// " No." fills the 4-wide number column and "        RX" the 10-wide RX column, one space between
// each.
const char kChannelHeader[] =
    " No.         RX         TX    Offset Shift  RxTone  TxTone TxStop Busy "
    "Wide Power Comp Scrm Sdel Epi Vox Name";

// ReadFmChannel gives a negative value for an FM channel without a frequency; JSON shows it as
// null.
QJsonValue FmJson(const TALL& config, int k) {
    const double mhz = ReadFmChannel(config, k);
    return mhz < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(FormatFreq(mhz));
}

} // namespace

namespace {

// The options, for the parser and for the table of commands.
struct DumpOptions {
    QCommandLineOption Json{QStringLiteral("json"), QStringLiteral("Print one JSON object.")};

    QList<QCommandLineOption> All() const { return {Json}; }
};

// What both forms of the dump show: the channels in use, the frequency channel and the
// settings bytes, each as JSON and as text.
struct DumpParts {
    // Channels and ChannelLines hold the same channels in the same order: only those that
    // DecodeChannel reports in use.
    QJsonArray Channels;
    QStringList ChannelLines;
    // Vfo is kept whole, not as text, because the JSON and the text form each render it their own
    // way.
    TChannel Vfo;
    QJsonArray Settings;
    QStringList SettingTexts;
};

// The image is taken non-const because decoding normalises it in memory; one TChannel is reused
// for every decode.
DumpParts GatherDump(TALL& config) {
    DumpParts d;
    TChannel channel;
    for (int n = 1; n <= kMemoryChannels; ++n) {
        // A channel that DecodeChannel reports not in use is left out of both lists, so channel
        // numbers can have gaps.
        if (!DecodeChannel(config, n, channel)) {
            continue;
        }
        d.Channels.append(ChannelJson(n, channel));
        d.ChannelLines.append(ChannelLine(QString::number(n), channel));
    }
    DecodeChannel(config, kVfoChannel, channel);
    d.Vfo = channel;

    // Each settings byte is kept as a number for JSON and as "0x<address>=<value>" text, the
    // address in upper-case hex and the value in decimal; address 0x1F0 holding 5 reads "0x1F0=5".
    for (int i = 0; i < kSettingsSize; ++i) {
        const int value = config.Image[At(kSettingsBase + i)];
        d.Settings.append(value);
        d.SettingTexts.append(
            FillIn(u"0x%1=%2", QString::number(kSettingsBase + i, 16).toUpper(), value));
    }

    return d;
}

// The FM channels are read here rather than in GatherDump, since only the two print forms use
// them, each in its own way.
void PrintDumpJson(TALL& config, const DumpParts& d) {
    QJsonArray fmChannels;
    for (int k = 0; k < kFmChannels; ++k) {
        fmChannels.append(FmJson(config, k));
    }
    const QJsonObject dump{
        {QStringLiteral("model"), config.ModelCode},
        {QStringLiteral("band_code"), int(config.BandCode)},
        {QStringLiteral("band_text"), config.BandText},
        {QStringLiteral("lower_limit"), FormatFreq(config.LowerLimit)},
        {QStringLiteral("upper_limit"), FormatFreq(config.UpperLimit)},
        {QStringLiteral("channels"), d.Channels},
        {QStringLiteral("vfo"), ChannelJson(kVfoChannel, d.Vfo)},
        {QStringLiteral("fm"), QJsonObject{{QStringLiteral("current"), FmJson(config, kFmCurrent)},
                                           {QStringLiteral("channels"), fmChannels}}},
        {QStringLiteral("settings"), d.Settings},
    };
    // The JSON goes to stdout in one write, as the single object the --json help promises.
    std::fputs(QJsonDocument(dump).toJson(QJsonDocument::Indented).constData(), stdout);
}

// Prints a heading line, the channel table with the VFO last, the FM channels, then the settings
// bytes, each block after an empty line.
void PrintDumpText(TALL& config, const DumpParts& d) {
    PrintOut(QStringLiteral("Model %1, band 0x%2 %3, limits %4 - %5 MHz")
                 .arg(config.ModelCode, QString::number(config.BandCode, 16).toUpper(),
                      config.BandText, FormatFreq(config.LowerLimit),
                      FormatFreq(config.UpperLimit)));
    PrintOut(QString());
    PrintOut(QString::fromLatin1(kChannelHeader));
    for (const QString& line : d.ChannelLines) {
        PrintOut(line);
    }
    PrintOut(ChannelLine(QStringLiteral("VFO"), d.Vfo));
    PrintOut(QString());
    PrintOut(QStringLiteral("FM current %1").arg(FormatFreq(ReadFmChannel(config, kFmCurrent))));
    for (int k = 0; k < kFmChannels; ++k) {
        const double mhz = ReadFmChannel(config, k);
        // An FM channel without a frequency shows "-" in place of one.
        PrintOut(
            FillIn(u"FM %1 %2", Column(k, 2), mhz < 0 ? QStringLiteral("-") : FormatFreq(mhz)));
    }
    PrintOut(QString());
    // Eight settings texts a line; mid() returns fewer when fewer remain, so a last short group
    // still prints.
    for (int i = 0; i < kSettingsSize; i += 8) {
        PrintOut(QStringLiteral("Settings ") + d.SettingTexts.mid(i, 8).join(QLatin1Char(' ')));
    }
}

} // namespace

QList<QCommandLineOption> CmdDumpOptions() {
    return DumpOptions().All();
}

// Loads the one data file, gathers the dump once and prints it as JSON or as text; the file is
// never written.
int CmdDump(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the channels, FM channels and settings of a data file. Flags are the "
                       "raw bits of the image."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    const DumpOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    TALL config;
    // OneFileArgument takes the single FILE argument; args[0] is the command's name for its
    // messages.
    LoadDataFile(OneFileArgument(parser, args[0]), config, context.Messages());

    const DumpParts parts = GatherDump(config);
    if (parser.isSet(o.Json))
        PrintDumpJson(config, parts);
    else
        PrintDumpText(config, parts);
    return ExitOk;
}

} // namespace kx5n::cli
