// kx5n-cli dump: every channel in use, the frequency channel, the FM channels and the settings
// bytes of a data file. Decoding normalises the image in memory only; nothing is written.

#include "CliCommon.h"
#include "Encodings.h"
#include "Globals.h"
#include "ImageCodec.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdio>

namespace kx5n::cli {

namespace {

QString ToneText(int index) {
    return ToneTexts().value(index);
}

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

QString ChannelLine(const QString& number, const TChannel& c) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(number, 4)
        .arg(FormatFreq(c.RxFreq), 10)
        .arg(FormatFreq(c.TxFreq), 10)
        .arg(FormatFreq(c.Offset), 9)
        .arg(int(c.Shift), 5)
        .arg(ToneText(c.RxTone), 7)
        .arg(ToneText(c.TxTone), 7)
        .arg(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(int(c.TxStop), 6)
                 .arg(int(c.BusyLock), 4)
                 .arg(int(c.Wide), 4)
                 .arg(int(c.HighPower), 5)
                 .arg(int(c.Compander), 4)
                 .arg(int(c.Scrambler), 4)
                 .arg(int(c.ScanDel), 4)
                 .arg(int(c.Epilogue), 3)
                 .arg(int(c.Vox), 3))
        .arg(c.Name);
}

const char kChannelHeader[] =
    " No.         RX         TX    Offset Shift  RxTone  TxTone TxStop Busy "
    "Wide Power Comp Scrm Sdel Epi Vox Name";

QJsonValue FmJson(int k) {
    const double mhz = ReadFmChannel(k);
    return mhz < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(FormatFreq(mhz));
}

} // namespace

int CmdDump(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the channels, FM channels and settings of a data file. Flags are the "
                       "raw bits of the image."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Print one JSON object."));
    parser.addOption(jsonOption);
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    LoadDataFile(OneFileArgument(parser, args[0]));

    const bool json = parser.isSet(jsonOption);
    QJsonArray channels;
    QStringList channelLines;
    TChannel channel;
    for (int n = 1; n <= kMemoryChannels; ++n) {
        if (!DecodeChannel(n, channel)) {
            continue;
        }
        channels.append(ChannelJson(n, channel));
        channelLines.append(ChannelLine(QString::number(n), channel));
    }
    DecodeChannel(kVfoChannel, channel);
    const TChannel vfo = channel;

    QJsonArray settings;
    QStringList settingTexts;
    for (int i = 0; i < kSettingsSize; ++i) {
        const int value = gAll.Image[At(kSettingsBase + i)];
        settings.append(value);
        settingTexts.append(QStringLiteral("0x%1=%2")
                                .arg(QString::number(kSettingsBase + i, 16).toUpper())
                                .arg(value));
    }

    if (json) {
        QJsonArray fmChannels;
        for (int k = 0; k < kFmChannels; ++k) {
            fmChannels.append(FmJson(k));
        }
        const QJsonObject dump{
            {QStringLiteral("model"), gAll.ModelCode},
            {QStringLiteral("band_code"), int(gAll.BandCode)},
            {QStringLiteral("band_text"), gAll.BandText},
            {QStringLiteral("lower_limit"), FormatFreq(gAll.LowerLimit)},
            {QStringLiteral("upper_limit"), FormatFreq(gAll.UpperLimit)},
            {QStringLiteral("channels"), channels},
            {QStringLiteral("vfo"), ChannelJson(kVfoChannel, vfo)},
            {QStringLiteral("fm"), QJsonObject{{QStringLiteral("current"), FmJson(kFmCurrent)},
                                               {QStringLiteral("channels"), fmChannels}}},
            {QStringLiteral("settings"), settings},
        };
        std::fputs(QJsonDocument(dump).toJson(QJsonDocument::Indented).constData(), stdout);
        return ExitOk;
    }

    PrintOut(QStringLiteral("Model %1, band 0x%2 %3, limits %4 - %5 MHz")
                 .arg(gAll.ModelCode, QString::number(gAll.BandCode, 16).toUpper(), gAll.BandText,
                      FormatFreq(gAll.LowerLimit), FormatFreq(gAll.UpperLimit)));
    PrintOut(QString());
    PrintOut(QString::fromLatin1(kChannelHeader));
    for (const QString& line : channelLines) {
        PrintOut(line);
    }
    PrintOut(ChannelLine(QStringLiteral("VFO"), vfo));
    PrintOut(QString());
    PrintOut(QStringLiteral("FM current %1").arg(FormatFreq(ReadFmChannel(kFmCurrent))));
    for (int k = 0; k < kFmChannels; ++k) {
        const double mhz = ReadFmChannel(k);
        PrintOut(QStringLiteral("FM %1 %2")
                     .arg(k, 2)
                     .arg(mhz < 0 ? QStringLiteral("-") : FormatFreq(mhz)));
    }
    PrintOut(QString());
    for (int i = 0; i < kSettingsSize; i += 8) {
        PrintOut(QStringLiteral("Settings ") + settingTexts.mid(i, 8).join(QLatin1Char(' ')));
    }
    return ExitOk;
}

} // namespace kx5n::cli
