#include "ConfigDiff.h"

#include "Encodings.h"
#include "ImageCodec.h"
#include "RadioInfo.h"
#include "SettingsTable.h"
#include "TALL.h"

#include <QJsonObject>
#include <QJsonValue>

#include <array>
#include <functional>

namespace kx5n {

namespace {

constexpr int kFmValueSize = 2;
constexpr int kModelCodeOffset = kIdentityBase + 1;
constexpr int kModelCodeSize = 4;
constexpr int kBandCodeOffset = kIdentityBase + 5;
constexpr int kUserLimitsOffset = kIdentityBase + 8;
constexpr int kUserLimitsSize = 8;
constexpr int kStampSize = 7;
constexpr int kAddressDigits = 3;

using Image = std::array<quint8, kImageSize>;

// A channel field as the channel grid shows it.
struct FieldSpec {
    const char* Name;
    std::function<QString(const TChannel&)> Text;
};

QString Item(const QStringList& items, int index) {
    return items.value(index, QString::number(index));
}

const QList<FieldSpec>& ChannelFields() {
    static const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
    static const QStringList lowHigh{QStringLiteral("Low"), QStringLiteral("High")};
    static const QStringList narrowWide{QStringLiteral("Narrow"), QStringLiteral("Wide")};
    static const QStringList addDel{QStringLiteral("Add"), QStringLiteral("Del")};
    static const QStringList offOn{QStringLiteral("Off"), QStringLiteral("On")};
    static const QList<FieldSpec> fields{
        {"rx", [](const TChannel& c) { return FormatFreq(c.RxFreq); }},
        {"tx", [](const TChannel& c) { return FormatFreq(c.TxFreq); }},
        {"rx tone", [](const TChannel& c) { return Item(ToneTexts(), c.RxTone); }},
        {"tx tone", [](const TChannel& c) { return Item(ToneTexts(), c.TxTone); }},
        {"tx stop", [](const TChannel& c) { return Item(yesNo, c.TxStop); }},
        {"power", [](const TChannel& c) { return Item(lowHigh, c.HighPower); }},
        {"w/n", [](const TChannel& c) { return Item(narrowWide, c.Wide); }},
        {"scan", [](const TChannel& c) { return Item(addDel, c.ScanDel); }},
        {"compander", [](const TChannel& c) { return Item(yesNo, c.Compander); }},
        {"scrambler", [](const TChannel& c) { return Item(yesNo, c.Scrambler); }},
        {"vox", [](const TChannel& c) { return Item(yesNo, c.Vox); }},
        {"busy lock", [](const TChannel& c) { return Item(yesNo, c.BusyLock); }},
        {"epilogue", [](const TChannel& c) { return Item(offOn, c.Epilogue); }},
        {"name", [](const TChannel& c) { return QStringLiteral("\"%1\"").arg(c.Name); }},
    };
    return fields;
}

QString Address(int offset) {
    return QStringLiteral("0x%1").arg(
        QString::number(offset, 16).toUpper().rightJustified(kAddressDigits, QLatin1Char('0')));
}

QString HexBytes(const Image& image, int from, int count) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(image.data() + from), count).toHex(' '));
}

// The text of a settings byte as its window's list shows it; a value the list has no entry for
// (ValidateSettings lets some through) as the number in brackets.
QString SettingText(const TSettingRow& row, int value) {
    const int position = row.Kind == SettingKind::StepCode ? StepCodeToList(value) : value;
    if (position >= 0 && position < row.Entries.size()) {
        return row.Entries.at(position).trimmed();
    }
    return QStringLiteral("(%1)").arg(value);
}

QString FmText(const TALL& all, int k) {
    const double mhz = ReadFmChannel(all, k);
    return mhz < 0 ? QStringLiteral("empty") : FormatFreq(mhz);
}

void CopyBit(Image& to, const Image& from, int mapBase, int index) {
    const std::size_t at = At(mapBase + index / 8);
    SetBit(to[at], index % 8, TestBit(from[at], index % 8));
}

// Collects the lines. Every byte a line accounts for is copied from a into explained_, a copy of
// b: whatever still differs afterwards is listed as raw bytes, so no difference goes unsaid.
class Comparison {
public:
    Comparison(const TALL& a, const TALL& b) : a_(a), b_(b), explained_(b.Image) {}

    QList<TDifference> Run() {
        Identity();
        Channels();
        Fm();
        Settings();
        RawBytes();
        return lines_;
    }

private:
    void Add(const QString& area, int number, const QString& field, std::optional<QString> a,
             std::optional<QString> b, const QString& line) {
        lines_.append({area, number, field, std::move(a), std::move(b), line});
    }
    void AddChange(const QString& area, int number, const QString& field, const QString& label,
                   const QString& a, const QString& b) {
        Add(area, number, field, a, b, QStringLiteral("%1: %2 -> %3").arg(label, a, b));
    }
    void Explain(int from, int count) {
        std::copy_n(a_.Image.begin() + from, count, explained_.begin() + from);
    }

    void Identity() {
        const QString modelA = QStringLiteral("%1 %2").arg(a_.ModelCode, a_.ModelName);
        const QString modelB = QStringLiteral("%1 %2").arg(b_.ModelCode, b_.ModelName);
        if (modelA != modelB) {
            AddChange(QStringLiteral("model"), -1, {}, QStringLiteral("model"), modelA, modelB);
            Explain(kModelCodeOffset, kModelCodeSize);
        }
        if (a_.BandText != b_.BandText) {
            AddChange(QStringLiteral("band"), -1, {}, QStringLiteral("band"), a_.BandText,
                      b_.BandText);
            Explain(kBandCodeOffset, 1);
            Explain(kUserLimitsOffset, kUserLimitsSize);
        }
        const QString serialA = QStringLiteral("\"%1\"").arg(SerialText(a_).trimmed());
        const QString serialB = QStringLiteral("\"%1\"").arg(SerialText(b_).trimmed());
        if (serialA != serialB) {
            AddChange(QStringLiteral("serial"), -1, {}, QStringLiteral("serial"), serialA, serialB);
            Explain(kSerialBase, kSerialSize);
        }
        if (WriteTimeText(a_) != WriteTimeText(b_)) {
            AddChange(QStringLiteral("write time"), -1, {}, QStringLiteral("write time"),
                      WriteTimeText(a_), WriteTimeText(b_));
            Explain(kStampBase, kStampSize);
        }
    }

    void Channels() {
        // Decoding normalises records in place: it works on copies.
        TALL a = a_;
        TALL b = b_;
        const auto channel = [&](int n) {
            const bool vfo = n == kVfoChannel;
            const QString area =
                vfo ? QStringLiteral("frequency channel") : QStringLiteral("channel");
            const QString label = vfo ? area : QStringLiteral("channel %1").arg(n);
            const int number = vfo ? -1 : n;
            TChannel x;
            TChannel y;
            const bool inA = DecodeChannel(a, n, x);
            const bool inB = DecodeChannel(b, n, y);
            const qsizetype before = lines_.size();
            if (inA != inB) {
                const QString side = inA ? QStringLiteral("A") : QStringLiteral("B");
                const QString inUse = QStringLiteral("in use");
                Add(area, number, {}, inA ? std::optional(inUse) : std::nullopt,
                    inB ? std::optional(inUse) : std::nullopt,
                    QStringLiteral("%1: only in %2").arg(label, side));
            } else if (inA) {
                for (const FieldSpec& field : ChannelFields()) {
                    const QString name = QString::fromLatin1(field.Name);
                    const QString textA = field.Text(x);
                    const QString textB = field.Text(y);
                    if (textA != textB) {
                        AddChange(area, number, name, label + QLatin1Char(' ') + name, textA,
                                  textB);
                    }
                }
            }
            if (lines_.size() > before) {
                Explain(n * kBlockSize, kBlockSize);
                if (!vfo) {
                    CopyBit(explained_, a_.Image, kEmptyMap, n - 1);
                }
                CopyBit(explained_, a_.Image, kScanMap, n - 1);
            }
        };
        for (int n = 1; n <= kMemoryChannels; ++n) {
            channel(n);
        }
        channel(kVfoChannel);
    }

    void Fm() {
        for (int k = 0; k < kFmChannels; ++k) {
            const QString textA = FmText(a_, k);
            const QString textB = FmText(b_, k);
            if (textA != textB) {
                AddChange(QStringLiteral("fm channel"), k + 1, {},
                          QStringLiteral("FM channel %1").arg(k + 1), textA, textB);
                Explain(kFmBase + kFmValueSize * k, kFmValueSize);
                CopyBit(explained_, a_.Image, kFmEmptyMap, k);
            }
        }
        const QString currentA = FmText(a_, kFmCurrent);
        const QString currentB = FmText(b_, kFmCurrent);
        if (currentA != currentB) {
            AddChange(QStringLiteral("fm frequency"), -1, {}, QStringLiteral("FM frequency"),
                      currentA, currentB);
            Explain(kFmBase + kFmValueSize * kFmCurrent, kFmValueSize);
        }
    }

    void Settings() {
        for (const TSettingRow& row : SettingsTable()) {
            // A byte no window edits has no caption to show it by: it is listed as raw bytes.
            if (row.Kind == SettingKind::Unedited) {
                continue;
            }
            const int valueA = a_.Image[At(row.Offset)];
            const int valueB = b_.Image[At(row.Offset)];
            if (valueA != valueB) {
                const QString caption = row.Caption.trimmed();
                AddChange(QStringLiteral("setting"), row.Offset, caption, caption,
                          SettingText(row, valueA), SettingText(row, valueB));
                Explain(row.Offset, 1);
            }
        }
    }

    // What no line has accounted for, block by block: from the first to the last byte that
    // still differs within the block.
    void RawBytes() {
        for (int block = 0; block < kImageSize / kBlockSize; ++block) {
            int first = -1;
            int last = -1;
            for (int at = block * kBlockSize; at < (block + 1) * kBlockSize; ++at) {
                if (a_.Image[At(at)] != explained_[At(at)]) {
                    first = first < 0 ? at : first;
                    last = at;
                }
            }
            if (first < 0) {
                continue;
            }
            const int count = last - first + 1;
            const QString range =
                count == 1 ? Address(first) : Address(first) + QLatin1Char('-') + Address(last);
            AddChange(QStringLiteral("bytes"), first, {}, QStringLiteral("bytes ") + range,
                      HexBytes(a_.Image, first, count), HexBytes(b_.Image, first, count));
        }
    }

    const TALL& a_;
    const TALL& b_;
    Image explained_;
    QList<TDifference> lines_;
};

QJsonValue Side(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QList<TDifference> CompareConfigurations(const TALL& a, const TALL& b) {
    return Comparison(a, b).Run();
}

QStringList DifferenceLines(const QList<TDifference>& differences) {
    QStringList lines;
    for (const TDifference& d : differences) {
        lines.append(d.Line);
    }
    return lines;
}

QJsonArray DifferencesJson(const QList<TDifference>& differences) {
    QJsonArray array;
    for (const TDifference& d : differences) {
        QJsonObject o{
            {QStringLiteral("line"), d.Line},
            {QStringLiteral("area"), d.Area},
            {QStringLiteral("a"), Side(d.A)},
            {QStringLiteral("b"), Side(d.B)},
        };
        if (d.Number >= 0) {
            o.insert(QStringLiteral("number"), d.Number);
        }
        if (!d.Field.isEmpty()) {
            o.insert(QStringLiteral("field"), d.Field);
        }
        array.append(o);
    }
    return array;
}

} // namespace kx5n
