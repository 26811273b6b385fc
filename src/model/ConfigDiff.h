#pragma once
// What differs between two configurations, in the user's terms: model and band, serial number,
// write time, every channel field as the channel grid shows it, the frequency channel, the FM
// channels and frequency, each settings byte by its window's label and list texts, and the raw
// bytes of whatever no window shows. kx5n-cli diff and the desktop program's Compare With File
// both show this list.

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kx5n {

class LanguageCatalogue;
class TALL;

struct TDifference {
    // "model", "band", "serial", "write time", "channel", "frequency channel", "fm channel",
    // "fm frequency", "setting" or "bytes".
    QString Area;
    // Channel 1..108, FM channel 1..20, the image offset of a setting or of the first byte of a
    // "bytes" line; -1 where the area has no number.
    int Number = -1;
    // A channel field ("rx", "tx", ...) or a setting's caption; for "bytes", the fields the
    // bytes belong to ("channel 20 tx", "serial"), empty for bytes of no field; empty otherwise.
    QString Field;
    // The value on each side as shown; nothing on the side that lacks a channel.
    std::optional<QString> A;
    std::optional<QString> B;
    // The whole line: "Channel 5 rx: 145.50000 -> 146.00000", "Channel 7: only in B",
    // "Channel 20 tx, bytes 0x143-0x144: ff ff -> 00 00", "Bytes 0x740: 01 -> 02".
    QString Line;
};

// The words of the lines: given a language file's section, key and the built-in English text, the
// text to show. Channel fields are named by the channel grid's column titles, their values by its
// lists, settings by their window's labels and lists, and the lines' own words come from the
// compare window's section. Without wording the lines are the built-in English.
using TWording =
    std::function<QString(const QString& section, const QString& key, const QString& builtIn)>;

// The wording of a language's file, whatever its position in the list: the built-in text
// wherever the file has no key.
TWording LanguageWording(const LanguageCatalogue& language);

// Every difference between a and b, in the order model, band, serial, write time, channels 1 to
// 108, the frequency channel, FM channels, FM frequency, settings, then raw bytes by offset. Any
// byte of the 2048-byte image area that differs shows up somewhere: where the shown values are
// equal but bytes behind them are not, the bytes are listed, named by the fields they belong to.
// Empty when the images are equal. Both configurations stay as they are (decoding works on copies).
// Only Line is worded: Area, Field, A and B stay the built-in English that scripts read.
QList<TDifference> CompareConfigurations(const TALL& a, const TALL& b,
                                         const TWording& wording = {});

QStringList DifferenceLines(const QList<TDifference>& differences);
// One object per difference: line, area, number (when there is one), field (when there is one),
// a and b (null on the side that lacks the channel).
QJsonArray DifferencesJson(const QList<TDifference>& differences);

} // namespace kx5n
