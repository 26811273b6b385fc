#include "Encodings.h"

#include "Errors.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "TALL.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace kx5n {

namespace {

constexpr double kHalfSlack = 1e-6;
constexpr double kMaxCounts = 1e15;  // keeps llround defined for absurd inputs
constexpr QLatin1String kMHz("MHz"); // the unit a frequency text may end with
constexpr char16_t kFirstPrintableAscii = u' ';
constexpr char16_t kLastPrintableAscii = u'~';

} // namespace

// Rounds to the nearest integer, halves away from zero, the way a decimal "0" picture does.
// A product of a typed decimal and a power of ten misses the decimal value by a hair:
// 145.000005 * 100000 is 14500000.499999998, although the text means an exact half count and
// must round up. A fraction within kHalfSlack of one half therefore counts as one half, so the
// rounding follows the decimal text rather than its binary neighbour; everywhere else llround
// already gives the nearest integer. The slack is far below one count (10 Hz) and far above the
// error of one multiplication at radio frequencies.
qint64 RoundHalfAway(double v) {
    if (!std::isfinite(v)) {
        return 0;
    }
    if (v > kMaxCounts) {
        v = kMaxCounts;
    } else if (v < -kMaxCounts) {
        v = -kMaxCounts;
    }
    const double magnitude = std::fabs(v);
    const double whole = std::floor(magnitude);
    if (std::fabs(magnitude - whole - 0.5) < kHalfSlack) {
        const auto up = static_cast<qint64>(whole) + 1;
        return v < 0 ? -up : up;
    }
    return std::llround(v);
}

namespace {

// The locale of every decimal text, without group separators ("1234.50000", never "1,234.5").
QLocale NumberLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

bool IsOctalDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

const std::array<double, 50> kCtcss = {
    67.0,  69.3,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,  94.8,  97.4,  100.0,
    103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7,
    159.8, 162.2, 165.5, 167.9, 171.3, 173.8, 177.3, 179.9, 183.5, 186.2, 189.9, 192.8, 196.6,
    199.5, 203.5, 206.5, 210.7, 218.1, 225.7, 229.1, 233.6, 241.8, 250.3, 254.1};

// Position 85 is labelled D526: the code set holds it between D523 and D532, and a second
// "D532" in the list would make two entries indistinguishable. Only the position is stored.
const std::array<const char*, 106> kDcs = {
    "023", "025", "026", "031", "032", "036", "043", "047", "050", "051", "053", "054",
    "065", "071", "072", "073", "074", "114", "115", "116", "122", "125", "131", "132",
    "134", "145", "146", "152", "155", "156", "162", "165", "172", "174", "205", "212",
    "223", "225", "226", "243", "244", "245", "246", "251", "252", "255", "261", "263",
    "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346",
    "351", "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445",
    "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516", "523",
    "526", "532", "546", "565", "606", "612", "624", "627", "631", "632", "645", "654",
    "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

constexpr std::array<int, 7> kStepGrid = {kGrid6k25,   kGrid6k25, kGridEither, kGridEither,
                                          kGridEither, kGrid5k,   kGrid5k};
constexpr std::array<double, 7> kStepKHz = {6.25, 12.5, 25, 50, 100, 5, 10};
constexpr std::array<int, 7> kListToCode = {5, 0, 6, 1, 2, 3, 4};
constexpr std::array<int, 7> kCodeToList = {1, 3, 4, 5, 6, 0, 2};

QString TwoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

int UnitsToFreq(quint8 b0, quint8 b1, quint8 b2) {
    const int count = b0 + 256 * b1 + 65536 * (b2 & 0x0F);
    return (b2 & 0x80) ? count * 500 : count * 625;
}

double ParseFreqText(const QString& text) {
    QString value = text;
    const int mhz = int(value.indexOf(kMHz));
    if (mhz >= 0) {
        value.truncate(mhz);
    }
    if (value.isEmpty()) {
        return -1;
    }
    return ParseDecimal(value);
}

QString FreqTextRest(const QString& text) {
    const qsizetype mhz = text.indexOf(kMHz);
    return mhz < 0 ? QString() : text.mid(mhz + kMHz.size());
}

qint64 To10Hz(double mhz) {
    return RoundHalfAway(mhz * 100000.0);
}

bool HasFiveKhzGrid(const TALL& all) {
    return ModelHasFiveKhzGrid(all.ModelCode);
}

bool OnGrid(qint64 counts10Hz, int mode) {
    return counts10Hz % (mode == kGrid5k ? 500 : 625) == 0;
}

int FreqToUnits(const TALL& all, double& f, int& mode) {
    // Only a model with the 5 kHz grid may put a frequency on it; every other gets 6.25 kHz.
    int m = HasFiveKhzGrid(all) ? mode : kGrid6k25;
    qint64 n = To10Hz(f);
    const qint64 r5 = n % 500;
    const qint64 r6 = n % 625;

    if (m == kGridStep) {
        const int grid = StepCodeGrid(all.Image[kStepCodeOffset]);
        if (grid < 0) {
            return 0;
        }
        m = grid;
    }
    if (m == kGridEither) {
        if (r6 == 0) {
            mode = kGrid6k25;
            return int(n / 625);
        }
        if (r5 == 0) {
            mode = kGrid5k;
            return int(n / 500);
        }
        m = r5 < r6 ? kGrid5k : kGrid6k25;
    }
    if (m == kGrid5k) {
        // Half a unit rounds up: r5 / 500 >= 0.5 is r5 >= 250 in whole counts.
        n = n - r5 + (2 * r5 >= 500 ? 500 : 0);
        f = double(n) / 100000.0;
        mode = kGrid5k;
        return int(n / 500);
    }
    if (m == kGrid6k25) {
        n = n - r6 + (2 * r6 >= 625 ? 625 : 0);
        f = double(n) / 100000.0;
        mode = kGrid6k25;
        return int(n / 625);
    }
    return 0;
}

int FreqGrid(double f) {
    const qint64 n = To10Hz(f);
    if (n % 625 != 0) {
        return kGrid5k;
    }
    if (n % 500 != 0) {
        return kGrid6k25;
    }
    return kGridEither;
}

QString FormatFreq(double mhz) {
    return FormatDecimal(mhz, 5);
}

QString FormatDecimal(double v, int decimals) {
    // Round in decimal first, halves away from zero, so that 0.0125 with three decimals is
    // "0.013" whatever its binary neighbour is; then the exact quotient formats cleanly.
    double scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const double scaled = v * scale;
    const double rounded =
        std::fabs(scaled) < kMaxCounts ? double(RoundHalfAway(scaled)) / scale : v;
    return NumberLocale().toString(rounded == 0 ? 0.0 : rounded, 'f', decimals);
}

double ParseDecimal(const QString& text) {
    bool ok = false;
    const double v = NumberLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) {
        throw ConvertError(QStringLiteral("'%1' is not a valid number").arg(text));
    }
    return v;
}

ToneBytes ToneToBytes(int index) {
    ToneBytes bytes;
    if (index == 0 || index > 262) {
        bytes.Type = 0;
    } else if (index <= 50) {
        // Negative too: a list with nothing selected passes -1, stored as CTCSS number 0xFE.
        bytes.Type = 1;
        bytes.Number = quint8((index - 1) & 0xFF);
    } else if (index <= 156) {
        bytes.Type = 2;
        bytes.Number = quint8(index - 51);
    } else {
        bytes.Type = 3;
        bytes.Number = quint8(index - 157);
    }
    return bytes;
}

int BytesToTone(quint8 type, quint8 number) {
    switch (type) {
    case 1:
        return (number > 49 ? 0 : number) + 1;
    case 2:
        return (number > 105 ? 0 : number) + 51;
    case 3:
        return (number > 105 ? 0 : number) + 157;
    default:
        return 0;
    }
}

QString CheckToneText(const QString& text) {
    if (text.isEmpty()) {
        return QString();
    }
    const QChar first = text.at(0);
    if (first >= QLatin1Char('0') && first <= QLatin1Char('9')) {
        double hz = 0;
        try {
            hz = ParseDecimal(text);
        } catch (const ConvertError&) {
            return FormatDecimal(290.0, 1);
        }
        if (hz < 30) {
            hz = 30;
        } else if (hz > 290) {
            hz = 290;
        }
        return FormatDecimal(hz, 1);
    }
    if (text.size() == 5 && first == QLatin1Char('D') && IsOctalDigit(text.at(1)) &&
        IsOctalDigit(text.at(2)) && IsOctalDigit(text.at(3)) &&
        QStringLiteral("NnIi").contains(text.at(4))) {
        return text;
    }
    return QStringLiteral("D777N");
}

QStringList ToneTexts() {
    // CTCSS texts follow the locale like every decimal text, so that a tone taken from the list
    // and passed through CheckToneText comes back as the same entry ("67,0" in a comma locale
    // would otherwise meet a list of "67.0" and fail to parse).
    QStringList texts;
    texts.reserve(kToneCount);
    texts << QStringLiteral("None");
    for (double hz : kCtcss) {
        texts << FormatDecimal(hz, 1);
    }
    for (const char* suffix : {"N", "I"}) {
        for (const char* code : kDcs) {
            texts << QStringLiteral("D%1%2").arg(QLatin1String(code), QLatin1String(suffix));
        }
    }
    return texts;
}

double CtcssToneHz(int position) {
    return kCtcss.at(std::size_t(position - 1));
}

QLatin1String DcsToneDigits(int code) {
    return QLatin1String(kDcs.at(std::size_t(code)));
}

quint8 CharToCode(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return quint8(u - u'0');
    }
    if (u >= u'A' && u <= u'Z') {
        return quint8(14 + (u - u'A'));
    }
    switch (u) {
    case u'-':
        return 11;
    case u'*':
        return 12;
    case u'+':
        return 13;
    default:
        return 10; // space, and every character the radio cannot show
    }
}

QString CodeToChar(quint8 code) {
    if (code <= 9) {
        return QString(QChar(u'0' + code));
    }
    if (code >= 14 && code <= 39) {
        return QString(QChar(u'A' + (code - 14)));
    }
    switch (code) {
    case 10:
        return QStringLiteral(" ");
    case 11:
        return QStringLiteral("-");
    case 12:
        return QStringLiteral("*");
    case 13:
        return QStringLiteral("+");
    default:
        return QString();
    }
}

bool CanStoreNameChar(QChar c) {
    // Every code has one character and back, so a character survives exactly when its code
    // gives it again; the blank has code 10 of its own.
    return CodeToChar(CharToCode(c)) == QString(c);
}

QString SerialChar(quint8 byte) {
    const bool shown = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9');
    return QString(QChar(shown ? char16_t(byte) : u' '));
}

bool CanStoreSerialChar(QChar c) {
    return c.unicode() >= kFirstPrintableAscii && c.unicode() <= kLastPrintableAscii;
}

void StampTime(quint8* dest, const QString& text) {
    // Parse every field before writing, so a malformed text leaves the stamp as it was.
    const auto field = [&text](int from, int length) {
        bool ok = false;
        const int v = text.mid(from, length).toInt(&ok);
        if (!ok) {
            throw ConvertError(QStringLiteral("'%1' is not a valid time stamp").arg(text));
        }
        return v;
    };
    const int year = field(0, 4);
    const std::array<int, 5> rest = {field(5, 2), field(8, 2), field(11, 2), field(14, 2),
                                     field(17, 2)};
    dest[0] = quint8(year & 0xFF);
    dest[1] = quint8((year >> 8) & 0xFF);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        dest[2 + i] = quint8(rest[i]);
    }
}

QString FormatStamp(const quint8* src) {
    const int year = src[0] + 256 * src[1];
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(QString::number(year), TwoDigits(src[2]), TwoDigits(src[3]), TwoDigits(src[4]),
             TwoDigits(src[5]), TwoDigits(src[6]));
}

QString BytesToText(const quint8* bytes, int n) {
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), n);
}

int StepCodeGrid(int stepCode) {
    if (stepCode < 0 || stepCode >= int(kStepGrid.size())) {
        return -1;
    }
    return kStepGrid[std::size_t(stepCode)];
}

double StepKHz(int stepCode) {
    if (stepCode < 0 || stepCode >= int(kStepKHz.size())) {
        return 0;
    }
    return kStepKHz[std::size_t(stepCode)];
}

int StepListToCode(int listPosition) {
    if (listPosition < 0 || listPosition >= int(kListToCode.size())) {
        return -1;
    }
    return kListToCode[std::size_t(listPosition)];
}

int StepCodeToList(int stepCode) {
    if (stepCode < 0 || stepCode >= int(kCodeToList.size())) {
        return -1;
    }
    return kCodeToList[std::size_t(stepCode)];
}

const QStringList& StepListTexts() {
    static const QStringList texts = {QStringLiteral("  5.00"), QStringLiteral("  6.25"),
                                      QStringLiteral(" 10.00"), QStringLiteral(" 12.50"),
                                      QStringLiteral(" 25.00"), QStringLiteral(" 50.00"),
                                      QStringLiteral("100.00")};
    return texts;
}

} // namespace kx5n
