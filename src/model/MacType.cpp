/*
 * Holds the known band and model lists, each built once on first use, and moves a chosen model and
 * band into a TALL configuration. SelectModelBand is the one writer of model, band code, band text
 * and limits. DecodeBand reads the image's band byte and user-limit words and hands a text and
 * code to it. A band's limits are always read back from its text, never kept apart from it.
 */
#include "MacType.h"

#include "Errors.h"
#include "ImageCodec.h"
#include "TALL.h"
#include "Version.h"

#include <QLocale>

namespace kx5n {

namespace {

// Reads four image bytes from offset as one unsigned number, lowest byte first.
quint32 ReadU32(const TALL& all, int offset) {
    const auto& img = all.Image;
    return quint32(img[std::size_t(offset)]) | quint32(img[At(offset + 1)]) << 8 |
           quint32(img[At(offset + 2)]) << 16 | quint32(img[At(offset + 3)]) << 24;
}

// Band texts come from the table (plain digits) or from UserBandText (the user's locale), so
// the user's locale is tried first and the C locale second.
double ParseLimit(const QString& text, const QString& whole) {
    const QString t = text.trimmed();
    // Without group separators: "136.200" must not read as 136200 where '.' groups thousands.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    // A text that neither locale reads, such as "abc" or an empty limit, ends in ConvertError
    // naming the whole band text.
    double v = locale.toDouble(t, &ok);
    if (!ok) {
        v = QLocale::c().toDouble(t, &ok);
    }
    if (!ok) {
        throw ConvertError(
            QStringLiteral("'%1' is not a valid band limit in band text '%2'").arg(t, whole));
    }
    return v;
}

// 27.5 gives "27.500" in the user's locale, then the locale's zero is prepended to make "027.500".
QString ThreeDotThree(double v) {
    const QLocale locale;
    QString s = locale.toString(v, 'f', 3);
    // "000.000": at least three integer digits.
    const qsizetype dot = s.indexOf(locale.decimalPoint());
    const qsizetype intDigits = dot < 0 ? s.size() : dot;
    if (intDigits < 3) {
        s.prepend(QString(3 - intDigits, locale.zeroDigit().at(0)));
    }
    return s;
}

} // namespace

void TMacList::Add(std::unique_ptr<TMacType> model) {
    models_.push_back(std::move(model));
}

const TMacType* TMacList::Items(int i) const {
    if (i < 0 || i >= Count()) {
        return nullptr;
    }
    return models_[std::size_t(i)].get();
}

const TMacType* TMacList::FindByName(const QString& name) const {
    for (const auto& m : models_) {
        if (m->Name == name) {
            return m.get();
        }
    }
    return nullptr;
}

const TMacType* TMacList::FindByCode(const QString& code) const {
    for (const auto& m : models_) {
        if (m->Code == code) {
            return m.get();
        }
    }
    return nullptr;
}

void TMacList::GetNames(QStringList& strings) const {
    strings.clear();
    for (const auto& m : models_) {
        strings.append(m->Name);
    }
}

void TFrqList::Add(const QString& text, quint8 code) {
    bands_.emplace_back(text, code);
}

quint8 TFrqList::CodeOf(const QString& text) const {
    for (const auto& [t, c] : bands_) {
        if (t == text) {
            return c;
        }
    }
    // An unknown text falls back to the first band's code, or to 240 (0xF0) when the list is
    // empty.
    return bands_.empty() ? quint8(240) : bands_.front().second;
}

QString TFrqList::TextOf(quint8 code) const {
    for (const auto& [t, c] : bands_) {
        if (c == code) {
            return t;
        }
    }
    // An unknown code gives the sixth band's text ("400 - 480MHz" in KnownBands), or an empty text
    // when there are fewer than six bands.
    return bands_.size() > 5 ? bands_[5].first : QString();
}

namespace {

TFrqList MakeBands() {
    TFrqList bands;
    // Each code's low nibble equals the band's position in the list (0xF2 is position 2).
    // DecodeBand and SelectModelBand rebuild a code as position | 0xF0 and rely on this order.
    bands.Add(QStringLiteral(" 27 -  72MHz"), 0xF0);
    bands.Add(QStringLiteral(" 67 -  72MHz"), 0xF1);
    bands.Add(QStringLiteral("134 - 174MHz"), 0xF2);
    bands.Add(QStringLiteral("200 - 260MHz"), 0xF3);
    bands.Add(QStringLiteral("320 - 400MHz"), 0xF4);
    bands.Add(QStringLiteral("400 - 480MHz"), 0xF5);
    bands.Add(QStringLiteral("400 - 520MHz"), 0xF6);
    return bands;
}

TMacList MakeModels() {
    const QStringList multiBands = {QStringLiteral("134 - 174MHz"), QStringLiteral("200 - 260MHz"),
                                    QStringLiteral("320 - 400MHz"), QStringLiteral("400 - 520MHz")};
    const QString mhf = ProductName() + QStringLiteral("(MHF)");
    const QString uhf = ProductName() + QStringLiteral("(UHF)");

    TMacList models;
    // One model per table row, in table order, so Items(i) follows kModelTable.
    for (const TModelRow& row : kModelTable) {
        auto m = std::make_unique<TMacType>(QString::fromLatin1(row.Code), kMemoryChannels,
                                            row.Uhf ? uhf : mhf);
        if (row.Uhf) {
            m->Bands = {QStringLiteral("400 - 480MHz")};
            m->DefaultBand = QStringLiteral("400 - 480MHz");
        } else {
            m->Bands = multiBands;
            m->DefaultBand = QStringLiteral("134 - 174MHz");
        }
        models.Add(std::move(m));
    }
    return models;
}

} // namespace

const TFrqList& KnownBands() {
    static const TFrqList bands = MakeBands();
    return bands;
}

const TMacList& KnownModels() {
    static const TMacList models = MakeModels();
    return models;
}

QString ProductName() {
    return QStringLiteral("KX-5N");
}

QString VersionText() {
    return QStringLiteral(" V") + QLatin1String(kVersion);
}

bool ModelHasFiveKhzGrid(const QString& code) {
    for (const TModelRow& row : kModelTable) {
        if (code == QLatin1String(row.Code)) {
            return row.FiveKhzGrid;
        }
    }
    return false;
}

BandLimits ParseBandText(const QString& text) {
    // Splits at the first '-' and cuts the upper part before "MHz": " 27 -  72MHz" gives " 27 "
    // and "  72", read as 27 and 72.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        throw ConvertError(
            QStringLiteral("band text '%1' has no '-' between its limits").arg(text));
    }
    const QString rest = text.mid(dash + 1);
    const qsizetype mhz = rest.indexOf(QLatin1String("MHz"));
    BandLimits limits;
    limits.Lower = ParseLimit(text.left(dash), text);
    limits.Upper = ParseLimit(mhz < 0 ? rest : rest.left(mhz), text);
    return limits;
}

void SelectModelBand(TALL& all, const QString& code, QString bandText, quint8 bandCode,
                     bool applyLimits) {
    const TMacType* model = KnownModels().FindByCode(code);
    if (!model) {
        throw Error(QStringLiteral("model code '%1' is not registered").arg(code));
    }

    // The first case that applies wins: a user-band code is kept; otherwise a band text is looked
    // up; with neither, the code stays as it was and only the text comes from bandCode's low
    // nibble.
    quint8 newCode = all.BandCode;
    if (IsUserBand(bandCode)) {
        newCode = bandCode;
    } else if (!bandText.isEmpty()) {
        newCode = KnownBands().CodeOf(bandText);
    } else {
        bandText = KnownBands().TextOf(quint8((bandCode & 0x0F) | 0xF0));
    }
    // Parsed before anything changes, so that a bad text leaves the configuration as it was.
    const BandLimits limits = applyLimits ? ParseBandText(bandText) : BandLimits{};

    all.BandCode = newCode;
    all.Model = model;
    all.ModelName = model->Name;
    all.ModelCode = model->Code;
    all.ChannelCount = model->ChannelCount;
    // Without applyLimits the band text becomes the model's default and the limits keep their old
    // values, though BandCode was still updated above.
    all.BandText = model->DefaultBand;
    if (applyLimits) {
        all.BandText = bandText;
        all.LowerLimit = limits.Lower;
        all.UpperLimit = limits.Upper;
    }
}

void DecodeBand(TALL& all, const QString& code) {
    const quint8 stored = all.Image[kBandCodeOffset];
    const TMacType* uhfModel = KnownModels().Items(2);
    quint8 raw;
    quint8 index;
    if (uhfModel && code == uhfModel->Code) {
        // The UHF model has one band whatever the byte says; only the user-limit flag counts.
        index = 5;
        raw = quint8((stored & 0xF0) | 5);
    } else {
        raw = stored;
        index = stored & 0x0F;
        // A position past the seven known bands falls back to position 5.
        if (index > 6) {
            index = 5;
        }
    }

    quint8 bandCode = quint8(index | 0xF0);
    QString text = KnownBands().TextOf(bandCode);

    if (IsUserBand(raw)) {
        // The limits are counts of 6.25 kHz: 21760 units times 625 over 100000 gives 136.0 MHz.
        const double lo = double(ReadU32(all, kUserLowerOffset)) * 625.0 / 100000.0;
        const double hi = double(ReadU32(all, kUserUpperOffset)) * 625.0 / 100000.0;
        const BandLimits band = ParseBandText(text);
        // User limits are kept only when both lie inside the standard band and lower is below
        // upper; otherwise the standard band's code is used, without the user flag.
        if (band.Lower <= lo && lo <= band.Upper && band.Lower <= hi && hi <= band.Upper &&
            lo < hi) {
            text = UserBandText(lo, hi);
            bandCode = quint8(index | kUserBandFlag);
        }
    }

    // The limits are parsed back from text, which UserBandText wrote in the user's locale and
    // ParseLimit reads in that locale first.
    SelectModelBand(all, code, text, bandCode, true);
}

QString UserBandText(double lower, double upper) {
    return ThreeDotThree(lower) + QStringLiteral(" - ") + ThreeDotThree(upper) +
           QStringLiteral("MHz");
}

} // namespace kx5n
