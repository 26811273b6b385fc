#include "CsvText.h"

#include "ChannelRows.h"
#include "Encodings.h"
#include "Errors.h"
#include "TLanguage.h"

#include <QLocale>
#include <QStringDecoder>

#include <array>
#include <cmath>

namespace kx5n {

namespace {

const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");
// The separators a header row may use: the comma first, as export writes it.
constexpr std::array<char16_t, 3> kSeparators = {u',', u';', u'\t'};

// Windows-1252 differs from Latin-1 in 0x80..0x9F; the five bytes it leaves undefined keep their
// Latin-1 control characters.
constexpr std::array<char16_t, 32> kWindows1252High = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};
constexpr uchar kWindows1252HighFirst = 0x80;

QString FromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = uchar(c);
        const bool high = b >= kWindows1252HighFirst && b < kWindows1252HighFirst + 32;
        text += high ? QChar(kWindows1252High.at(b - kWindows1252HighFirst)) : QChar(b);
    }
    return text;
}

// The text of the first row: up to the first line break outside a quoted field.
QString FirstRow(const QString& text) {
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            return text.left(i);
    }
    return text;
}

// Numbers in the file are written and read in the C locale, never with group separators.
QLocale CsvLocale() {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

} // namespace

QString BuildCsv(const QList<QStringList>& rows) {
    return BuildDelimited(rows, QLatin1Char(','), u"\r\n");
}

// Spreadsheets on Windows save in the ANSI code page unless told otherwise, and some save UTF-16
// with a byte-order mark.
QString DecodeCsvText(const QByteArray& bytes, QStringList& notes, const TLanguage& messages) {
    if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
        QStringDecoder decoder(bytes.startsWith(kUtf16LeBom) ? QStringDecoder::Utf16LE
                                                             : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        notes.append(messages.CsvReadAs.arg(QStringLiteral("UTF-16")));
        return decoder.decode(bytes.mid(kUtf16LeBom.size()));
    }
    const QByteArray body = bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (!decoder.hasError())
        return text;
    notes.append(messages.CsvReadAs.arg(QStringLiteral("Windows-1252")));
    return FromWindows1252(body);
}

int CountKnownColumns(const QStringList& row, const QStringList& columns) {
    int known = 0;
    for (const QString& cell : row) {
        if (columns.contains(cell.trimmed(), Qt::CaseInsensitive))
            ++known;
    }
    return known;
}

QChar CsvSeparator(const QString& text, const QStringList& columns) {
    const QString header = FirstRow(text);
    QChar best = QChar(kSeparators.front());
    int bestKnown = 0;
    for (const char16_t separator : kSeparators) {
        const int known =
            CountKnownColumns(ParseDelimited(header, QChar(separator)).Rows.value(0), columns);
        if (known > bestKnown) {
            best = QChar(separator);
            bestKnown = known;
        }
    }
    return best;
}

QList<QStringList> ParseCsvText(const QString& text, QChar separator, const TLanguage& messages) {
    TDelimitedText parsed = ParseDelimited(text, separator);
    // The rest of the file would be one cell: what the writer meant cannot be known.
    if (parsed.OpenQuoteRow > 0)
        throw Error(messages.CsvOpenQuote.arg(parsed.OpenQuoteRow));
    return parsed.Rows;
}

bool IsBlankRow(const QStringList& row) {
    for (const QString& cell : row) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Where the separator is not a comma, the spreadsheets that write such files put a comma as the
// decimal sign.
std::optional<double> CsvNumber(const QString& text, bool decimalComma) {
    const QString point =
        decimalComma ? QString(text).replace(QLatin1Char(','), QLatin1Char('.')) : text;
    bool ok = false;
    const double v = CsvLocale().toDouble(point, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace kx5n
