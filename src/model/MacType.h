#pragma once
// The known radio models and frequency bands, and the two operations that make a model and a
// band current in the configuration.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <utility>
#include <vector>

namespace kx5n {

class TALL;

// A band code's high nibble: a standard band, or limits of the user's own inside one that the
// identity block holds.
inline constexpr quint8 kBandFlagMask = 0xF0;
inline constexpr quint8 kUserBandFlag = 0xA0;
inline bool IsUserBand(quint8 bandCode) {
    return (bandCode & kBandFlagMask) == kUserBandFlag;
}

// The models this program knows, in the order the model list offers them.
struct TModelRow {
    const char* Code;
    bool Uhf;         // the one-band UHF radio; the others cover the multi-band list
    bool FiveKhzGrid; // may count a frequency in 5 kHz units (and offer the 5.00 and 10.00 steps)
};
inline constexpr TModelRow kModelTable[] = {
    {"5N56", false, true},
    {"5N46", false, false},
    {"5N45", true, false},
};
// Whether the model of this code may use the 5 kHz grid; false for a code the table lacks.
bool ModelHasFiveKhzGrid(const QString& code);

class TMacType {
public:
    TMacType(const QString& code, int channelCount, const QString& name)
        : Code(code), Name(name), ChannelCount(channelCount) {}

    QString Code;
    QString Name;
    int ChannelCount = 0;
    QStringList Bands;
    QString DefaultBand;
};

class TMacList {
public:
    void Add(std::unique_ptr<TMacType> model);
    int Count() const { return int(models_.size()); }
    const TMacType* Items(int i) const; // nullptr past the end
    const TMacType* FindByName(const QString& name) const;
    const TMacType* FindByCode(const QString& code) const;
    void GetNames(QStringList& strings) const;

private:
    std::vector<std::unique_ptr<TMacType>> models_;
};

class TFrqList {
public:
    void Add(const QString& text, quint8 code);
    int Count() const { return int(bands_.size()); }
    QString Text(int i) const { return bands_.at(std::size_t(i)).first; }
    quint8 Code(int i) const { return bands_.at(std::size_t(i)).second; }
    quint8 CodeOf(const QString& text) const; // first band's code when unknown
    QString TextOf(quint8 code) const;        // position 5's text when unknown

private:
    std::vector<std::pair<QString, quint8>> bands_;
};

// The bands and the models this program knows, made once from the tables and never changed.
const TFrqList& KnownBands();
const TMacList& KnownModels();

// The product's name ("KX-5N") and its version as the caption shows it after the name (" V1.2").
QString ProductName();
QString VersionText();

struct BandLimits {
    double Lower = 0;
    double Upper = 0;
};

// " 27 -  72MHz" gives 27 and 72. Throws ConvertError when a limit is not a number.
BandLimits ParseBandText(const QString& text);

// Makes a model and band current in a configuration. Throws Error for an unknown model code and
// ConvertError for band text whose limits are not numbers, changing nothing then.
void SelectModelBand(TALL& all, const QString& code, QString bandText, quint8 bandCode,
                     bool applyLimits);
// Model, band and limits as the configuration's identity block gives them, for the model code.
void DecodeBand(TALL& all, const QString& code);

// The band text made for user-defined limits: "136.000 - 170.000MHz".
QString UserBandText(double lower, double upper);

} // namespace kx5n
