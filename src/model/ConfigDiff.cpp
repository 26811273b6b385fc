#include "ConfigDiff.h"

#include "Encodings.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "MessageText.h"
#include "RadioInfo.h"
#include "SettingsTable.h"
#include "TALL.h"

#include <QJsonObject>
#include <QJsonValue>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace kx5n {

namespace {

constexpr int kFmValueSize = 2;
constexpr int kModelCodeOffset = kIdentityBase + 1;
constexpr int kModelCodeSize = 4;
constexpr int kUserLimitsOffset = kIdentityBase + 8;
constexpr int kUserLimitsSize = 8;
constexpr int kStampSize = 7;
// A channel record: receive count to byte 2, offset and shift to 4, the tones' type and number,
// the flags, then the name.
constexpr int kRecordRxLast = 2;
constexpr int kRecordOffsetLast = 4;
constexpr int kRecordRxToneLast = 6;
constexpr int kRecordTxToneLast = 8;
constexpr int kRecordFlags = 9;
constexpr int kFmMapSize = 3;
constexpr int kChannelMapSize = 14;

using Image = std::array<quint8, kImageSize>;

// The language file sections the words come from.
const QString kGridSection = QStringLiteral("fChInfo");
const QString kCompareSection = QStringLiteral("fCompare");

QString Item(const QStringList& items, int index) {
    return items.value(index, QString::number(index));
}

// A channel field as the channel grid shows it: a text, or a position in one of the grid's lists.
struct FieldSpec {
    const char* Name;
    int Column; // the grid column whose title names the field
    std::function<QString(const TChannel&)> Text{};
    const char* List = nullptr; // the grid's list, when the field is a position in it
    const QStringList* Entries = nullptr;
    std::function<int(const TChannel&)> Position{};
    int Tag = 0; // the list's tag: kTagFirstOnly for the tone lists
};

const QList<FieldSpec>& ChannelFields() {
    static const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
    static const QStringList lowHigh{QStringLiteral("Low"), QStringLiteral("High")};
    static const QStringList narrowWide{QStringLiteral("Narrow"), QStringLiteral("Wide")};
    static const QStringList addDel{QStringLiteral("Add"), QStringLiteral("Del")};
    static const QStringList offOn{QStringLiteral("Off"), QStringLiteral("On")};
    static const QStringList tones = ToneTexts();
    using Position = std::function<int(const TChannel&)>;
    const auto list = [](const char* name, int column, const char* gridList,
                         const QStringList& entries, Position position, int tag = 0) {
        return FieldSpec{name, column, {}, gridList, &entries, std::move(position), tag};
    };
    static const QList<FieldSpec> fields{
        {"rx", 1, [](const TChannel& c) { return FormatFreq(c.RxFreq); }},
        {"tx", 2, [](const TChannel& c) { return FormatFreq(c.TxFreq); }},
        list(
            "rx tone", 4, "cxQT", tones, [](const TChannel& c) { return c.RxTone; }, kTagFirstOnly),
        list(
            "tx tone", 5, "cxQT", tones, [](const TChannel& c) { return c.TxTone; }, kTagFirstOnly),
        list("tx stop", 3, "cxYesNo", yesNo, [](const TChannel& c) { return c.TxStop; }),
        list("power", 6, "cxPower", lowHigh, [](const TChannel& c) { return c.HighPower; }),
        list("w/n", 7, "cxWn", narrowWide, [](const TChannel& c) { return c.Wide; }),
        list("scan", 8, "cxScan", addDel, [](const TChannel& c) { return c.ScanDel; }),
        list("compander", 9, "cxHave", yesNo, [](const TChannel& c) { return c.Compander; }),
        list("scrambler", 10, "cxHave", yesNo, [](const TChannel& c) { return c.Scrambler; }),
        list("vox", 11, "cxBclo", yesNo, [](const TChannel& c) { return c.Vox; }),
        list("busy lock", 12, "cxBclo", yesNo, [](const TChannel& c) { return c.BusyLock; }),
        list("epilogue", 13, "cxTxRev", offOn, [](const TChannel& c) { return c.Epilogue; }),
        {"name", 14, [](const TChannel& c) { return QStringLiteral("\"%1\"").arg(c.Name); }},
    };
    return fields;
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

const QString kFmEmpty = QStringLiteral("empty");

QString FmText(const TALL& all, int k) {
    const double mhz = ReadFmChannel(all, k);
    return mhz < 0 ? kFmEmpty : FormatFreq(mhz);
}

void CopyBit(Image& to, const Image& from, int mapBase, int index) {
    const std::size_t at = At(mapBase + index / 8);
    SetBit(to[at], index % 8, TestBit(from[at], index % 8));
}

// Collects the lines. Every byte a line accounts for is copied from a into explained_, a copy of
// b: whatever still differs afterwards is listed as raw bytes, so no difference goes unsaid.
class Comparison {
public:
    Comparison(const TALL& a, const TALL& b, const TWording& wording)
        : a_(a), b_(b), wording_(wording), explained_(b.Image) {}

    QList<TDifference> Run() {
        Identity();
        Channels();
        Fm();
        Settings();
        RawBytes();
        return lines_;
    }

private:
    QString Say(const QString& section, const QString& key, const QString& builtIn) const {
        return wording_ ? wording_(section, key, builtIn).trimmed() : builtIn;
    }
    // The compare window's own words.
    QString Word(const char* key, const char* builtIn) const {
        return Say(kCompareSection, QString::fromLatin1(key), QString::fromLatin1(builtIn));
    }

    void Add(const QString& area, int number, const QString& field, std::optional<QString> a,
             std::optional<QString> b, const QString& line) {
        lines_.append({area, number, field, std::move(a), std::move(b), line});
    }
    // a and b as scripts read them; shownA and shownB as the line words them.
    void AddChange(const QString& area, int number, const QString& field, const QString& label,
                   const QString& a, const QString& b, const QString& shownA,
                   const QString& shownB) {
        Add(area, number, field, a, b,
            FillIn(Word("Change", "%1: %2 -> %3"), label, shownA, shownB));
    }
    void AddChange(const QString& area, int number, const QString& field, const QString& label,
                   const QString& a, const QString& b) {
        AddChange(area, number, field, label, a, b, a, b);
    }
    void Explain(int from, int count) {
        std::copy_n(a_.Image.begin() + from, count, explained_.begin() + from);
    }

    void Identity() {
        const QString modelA = QStringLiteral("%1 %2").arg(a_.ModelCode, a_.ModelName);
        const QString modelB = QStringLiteral("%1 %2").arg(b_.ModelCode, b_.ModelName);
        if (modelA != modelB) {
            AddChange(QStringLiteral("model"), -1, {}, Word("Model", "Model"), modelA, modelB);
            Explain(kModelCodeOffset, kModelCodeSize);
        }
        if (a_.BandText != b_.BandText) {
            AddChange(QStringLiteral("band"), -1, {}, Word("Band", "Band"), a_.BandText,
                      b_.BandText);
            Explain(kBandCodeOffset, 1);
            Explain(kUserLimitsOffset, kUserLimitsSize);
        }
        const QString serialA = QStringLiteral("\"%1\"").arg(SerialText(a_).trimmed());
        const QString serialB = QStringLiteral("\"%1\"").arg(SerialText(b_).trimmed());
        if (serialA != serialB) {
            AddChange(QStringLiteral("serial"), -1, {}, Word("Serial", "Serial"), serialA, serialB);
            Explain(kSerialBase, kSerialSize);
        }
        if (WriteTimeText(a_) != WriteTimeText(b_)) {
            AddChange(QStringLiteral("write time"), -1, {}, Word("WriteTime", "Write time"),
                      WriteTimeText(a_), WriteTimeText(b_));
            Explain(kStampBase, kStampSize);
        }
    }

    // The field's value as scripts read it (English) and as the line shows it.
    std::pair<QString, QString> FieldText(const FieldSpec& field, const TChannel& c) const {
        if (!field.Entries) {
            const QString text = field.Text(c);
            return {text, text};
        }
        const int position = field.Position(c);
        const QString text = Item(*field.Entries, position);
        return {text, ListEntry(kGridSection, QLatin1String(field.List), field.Tag, *field.Entries,
                                position, text)};
    }

    // An entry of a window's list as that list shows it: entries of a list tagged to translate
    // none, or only its first, and values past the list keep their built-in text.
    QString ListEntry(const QString& section, const QString& list, int tag,
                      const QStringList& entries, int position, const QString& text) const {
        const bool translated = position >= 0 && position < entries.size() &&
                                tag != kTagNoTranslate && (tag != kTagFirstOnly || position == 0);
        if (!translated) {
            return text;
        }
        return Say(section, FillIn(u"%1.%2", list, position), text);
    }

    void Channels() {
        // Decoding normalises records in place: it works on copies.
        TALL a = a_;
        TALL b = b_;
        const auto channel = [&](int n) {
            const bool vfo = n == kVfoChannel;
            const QString area =
                vfo ? QStringLiteral("frequency channel") : QStringLiteral("channel");
            const QString label = vfo ? Word("FrequencyChannel", "Frequency channel")
                                      : FillIn(Word("Channel", "Channel %1"), n);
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
                    FillIn(Word("OnlyIn", "%1: only in %2"), label, side));
            } else if (inA) {
                for (const FieldSpec& field : ChannelFields()) {
                    const QString name = QString::fromLatin1(field.Name);
                    const auto [textA, shownA] = FieldText(field, x);
                    const auto [textB, shownB] = FieldText(field, y);
                    if (textA != textB) {
                        const QString caption = Say(
                            kGridSection, QStringLiteral("BColText.%1").arg(field.Column), name);
                        AddChange(area, number, name, label + QLatin1Char(' ') + caption, textA,
                                  textB, shownA, shownB);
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

    QString FmShown(const QString& text) const {
        return text == kFmEmpty ? Word("Empty", "empty") : text;
    }

    void Fm() {
        for (int k = 0; k < kFmChannels; ++k) {
            const QString textA = FmText(a_, k);
            const QString textB = FmText(b_, k);
            if (textA != textB) {
                AddChange(QStringLiteral("fm channel"), k + 1, {},
                          FillIn(Word("FmChannel", "FM channel %1"), k + 1), textA, textB,
                          FmShown(textA), FmShown(textB));
                Explain(kFmBase + kFmValueSize * k, kFmValueSize);
                CopyBit(explained_, a_.Image, kFmEmptyMap, k);
            }
        }
        const QString currentA = FmText(a_, kFmCurrent);
        const QString currentB = FmText(b_, kFmCurrent);
        if (currentA != currentB) {
            AddChange(QStringLiteral("fm frequency"), -1, {}, Word("FmFrequency", "FM frequency"),
                      currentA, currentB, FmShown(currentA), FmShown(currentB));
            Explain(kFmBase + kFmValueSize * kFmCurrent, kFmValueSize);
        }
    }

    // A settings value as its window's list shows it.
    QString SettingShown(const TSettingRow& row, int value) const {
        const int position = row.Kind == SettingKind::StepCode ? StepCodeToList(value) : value;
        const QString& list = row.CodeList.isEmpty() ? row.List : row.CodeList;
        return ListEntry(row.Form, list, row.Tag, row.Entries, position, SettingText(row, value));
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
                const QString label =
                    row.Label.isEmpty()
                        ? caption
                        : Say(row.Form, row.Label + QStringLiteral(".Caption"), caption);
                AddChange(QStringLiteral("setting"), row.Offset, caption, label,
                          SettingText(row, valueA), SettingText(row, valueB),
                          SettingShown(row, valueA), SettingShown(row, valueB));
                Explain(row.Offset, 1);
            }
        }
    }

    // The words of a channel field: the grid's column title, or its key without wording.
    QString FieldCaption(const FieldSpec& field) const {
        return Say(kGridSection, QStringLiteral("BColText.%1").arg(field.Column),
                   QString::fromLatin1(field.Name));
    }

    // A channel or the frequency channel as the lines name it, worded and in English.
    std::pair<QString, QString> ChannelName(int n) const {
        if (n == kVfoChannel)
            return {Word("FrequencyChannel", "Frequency channel"),
                    QStringLiteral("frequency channel")};
        return {FillIn(Word("Channel", "Channel %1"), n), QStringLiteral("channel %1").arg(n)};
    }

    // The owner of each bit of a channel record's flag byte, bit 0 first.
    static const FieldSpec& FlagField(int bit) {
        static const std::array<const char*, 8> names = {
            "epilogue", "vox", "tx stop", "busy lock", "w/n", "power", "compander", "scrambler"};
        for (const FieldSpec& field : ChannelFields()) {
            if (qstrcmp(field.Name, names.at(std::size_t(bit))) == 0)
                return field;
        }
        return ChannelFields().first();
    }
    static const FieldSpec& Field(const char* name) {
        for (const FieldSpec& field : ChannelFields()) {
            if (qstrcmp(field.Name, name) == 0)
                return field;
        }
        return ChannelFields().first();
    }

    // The names of the fields a byte belongs to, worded and in English, each named once.
    struct Owners {
        QStringList Worded;
        QStringList English;
        int LastChannel = -1; // fields of one channel follow its name once

        void Add(const std::pair<QString, QString>& owner) {
            if (!English.contains(owner.second)) {
                Worded << owner.first;
                English << owner.second;
            }
        }
    };

    // "Channel 21 vox, busy lock": a field of the channel named last joins its line.
    void AddChannelField(Owners& owners, int n, const FieldSpec& field) const {
        if (n == owners.LastChannel) {
            owners.Worded.last() += QStringLiteral(", ") + FieldCaption(field);
            owners.English.last() += QStringLiteral(", ") + QString::fromLatin1(field.Name);
            return;
        }
        owners.LastChannel = n;
        const auto [word, name] = ChannelName(n);
        owners.Add({word + QLatin1Char(' ') + FieldCaption(field),
                    name + QLatin1Char(' ') + QString::fromLatin1(field.Name)});
    }

    // Each of the steps below names the owners of byte at when it lies in its area, and says
    // whether it does; changed holds the bits of the byte that differ.
    bool AddRecordOwners(Owners& owners, int at, int changed) const {
        const int n = at / kBlockSize;
        if ((n < 1 || n > kMemoryChannels) && n != kVfoChannel)
            return false;
        const int byte = at % kBlockSize;
        if (byte <= kRecordRxLast) {
            AddChannelField(owners, n, Field("rx"));
        } else if (byte <= kRecordOffsetLast) {
            AddChannelField(owners, n, Field("tx"));
        } else if (byte <= kRecordRxToneLast) {
            AddChannelField(owners, n, Field("rx tone"));
        } else if (byte <= kRecordTxToneLast) {
            AddChannelField(owners, n, Field("tx tone"));
        } else if (byte == kRecordFlags) {
            for (int bit = 0; bit < 8; ++bit) {
                if ((changed & (1 << bit)) != 0)
                    AddChannelField(owners, n, FlagField(bit));
            }
        } else {
            AddChannelField(owners, n, Field("name"));
        }
        return true;
    }

    bool AddFmOwners(Owners& owners, int at, int changed) const {
        const auto fmChannel = [&](int k) {
            owners.Add({FillIn(Word("FmChannel", "FM channel %1"), k),
                        QStringLiteral("FM channel %1").arg(k)});
        };
        if (at >= kFmBase && at < kFmBase + kFmValueSize * kFmChannels) {
            fmChannel((at - kFmBase) / kFmValueSize + 1);
        } else if (at >= kFmBase + kFmValueSize * kFmCurrent &&
                   at < kFmBase + kFmValueSize * (kFmCurrent + 1)) {
            owners.Add({Word("FmFrequency", "FM frequency"), QStringLiteral("FM frequency")});
        } else if (at >= kFmEmptyMap && at < kFmEmptyMap + kFmMapSize) {
            for (int bit = 0; bit < 8; ++bit) {
                const int k = (at - kFmEmptyMap) * 8 + bit + 1;
                if ((changed & (1 << bit)) != 0 && k <= kFmChannels)
                    fmChannel(k);
            }
        } else {
            return false;
        }
        return true;
    }

    bool AddChannelMapOwners(Owners& owners, int at, int changed) const {
        if (at >= kEmptyMap && at < kEmptyMap + kChannelMapSize) {
            for (int bit = 0; bit < 8; ++bit) {
                const int channel = (at - kEmptyMap) * 8 + bit + 1;
                if ((changed & (1 << bit)) != 0 && channel <= kMemoryChannels)
                    owners.Add(ChannelName(channel));
            }
        } else if (at >= kScanMap && at < kScanMap + kChannelMapSize) {
            for (int bit = 0; bit < 8; ++bit) {
                const int channel = (at - kScanMap) * 8 + bit + 1;
                if ((changed & (1 << bit)) != 0 &&
                    (channel <= kMemoryChannels || channel == kVfoChannel))
                    AddChannelField(owners, channel, Field("scan"));
            }
        } else {
            return false;
        }
        return true;
    }

    bool AddSettingOwners(Owners& owners, int at) const {
        if (at < kSettingsBase || at >= kSettingsBase + kSettingsSize)
            return false;
        for (const TSettingRow& row : SettingsTable()) {
            if (row.Offset == at && row.Kind != SettingKind::Unedited) {
                const QString caption = row.Caption.trimmed();
                owners.Add({row.Label.isEmpty()
                                ? caption
                                : Say(row.Form, row.Label + QStringLiteral(".Caption"), caption),
                            caption});
            }
        }
        return true;
    }

    void AddIdentityOwners(Owners& owners, int at) const {
        if (at >= kModelCodeOffset && at < kModelCodeOffset + kModelCodeSize) {
            owners.Add({Word("Model", "Model"), QStringLiteral("model")});
        } else if (at == kBandCodeOffset ||
                   (at >= kUserLimitsOffset && at < kUserLimitsOffset + kUserLimitsSize)) {
            owners.Add({Word("Band", "Band"), QStringLiteral("band")});
        } else if (at >= kSerialBase && at < kSerialBase + kSerialSize) {
            owners.Add({Word("Serial", "Serial"), QStringLiteral("serial")});
        } else if (at >= kStampBase && at < kStampBase + kStampSize) {
            owners.Add({Word("WriteTime", "Write time"), QStringLiteral("write time")});
        }
    }

    // The fields a differing byte belongs to, worded and in English, joined; empty for a byte
    // of no field. Where a byte holds several fields (flags, bitmaps), only the fields whose bits
    // differ are named.
    std::pair<QString, QString> OwnerOf(int at) const {
        Owners owners;
        const int changed = a_.Image[At(at)] ^ explained_[At(at)];
        if (!AddRecordOwners(owners, at, changed) && !AddFmOwners(owners, at, changed) &&
            !AddChannelMapOwners(owners, at, changed) && !AddSettingOwners(owners, at))
            AddIdentityOwners(owners, at);
        return {owners.Worded.join(QStringLiteral(", ")),
                owners.English.join(QStringLiteral(", "))};
    }

    // What no line has accounted for, block by block: each run of differing bytes that belong
    // to the same fields, named by them; bytes of no field from the first to the last that
    // still differs within the block.
    void RawBytes() {
        for (int block = 0; block < kImageSize / kBlockSize; ++block) {
            int first = -1;
            int last = -1;
            std::pair<QString, QString> owner;
            const auto flush = [&] {
                if (first < 0)
                    return;
                const int count = last - first + 1;
                const QString range = count == 1
                                          ? HexAddress(first)
                                          : HexAddress(first) + QLatin1Char('-') + HexAddress(last);
                const QString label =
                    owner.second.isEmpty()
                        ? FillIn(Word("Bytes", "Bytes %1"), range)
                        : FillIn(Word("FieldBytes", "%1, bytes %2"), owner.first, range);
                AddChange(QStringLiteral("bytes"), first, owner.second, label,
                          HexBytes(a_.Image, first, count), HexBytes(b_.Image, first, count));
                first = -1;
            };
            for (int at = block * kBlockSize; at < (block + 1) * kBlockSize; ++at) {
                if (a_.Image[At(at)] == explained_[At(at)])
                    continue;
                const auto here = OwnerOf(at);
                // Bytes of no field run on across the gaps between them, as they always have.
                if (first >= 0 && here != owner)
                    flush();
                if (first < 0) {
                    first = at;
                    owner = here;
                }
                last = at;
            }
            flush();
        }
    }

    const TALL& a_;
    const TALL& b_;
    const TWording& wording_;
    Image explained_;
    QList<TDifference> lines_;
};

QJsonValue Side(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QList<TDifference> CompareConfigurations(const TALL& a, const TALL& b, const TWording& wording) {
    return Comparison(a, b, wording).Run();
}

TWording LanguageWording(const LanguageCatalogue& language) {
    return [language](const QString& section, const QString& key, const QString& builtIn) {
        return language.Read(section, key).value_or(builtIn);
    };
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
