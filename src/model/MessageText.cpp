/*
 * Fills numbered placeholders in one left-to-right pass, and rewrites characters that could act on
 * a terminal or reorder a line as visible escapes. Visible and VisibleMessage share one loop and
 * differ only in keeping line feeds and tabs. EchoedValue shortens a value before escaping it.
 */
#include "MessageText.h"

namespace kx5n {

namespace {

constexpr qsizetype kEchoLength = 40;
constexpr char16_t kEscape = 0x1B;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kLastC1 = 0x9F;
constexpr int kHexBase = 16;
constexpr int kByteDigits = 2;
constexpr int kUnitDigits = 4;
constexpr int kMaxPlaceholder = 99;

// -1 past the end or for a character that is not a digit.
int DigitAt(QStringView text, qsizetype i) {
    return i < text.size() ? text[i].digitValue() : -1;
}

// Line and paragraph separators break a line; the embeddings, overrides and isolates make
// a terminal or a label show the characters after them in another order than they are.
bool IsLayoutMark(char16_t c) {
    return c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString Escaped(char16_t c) {
    switch (c) {
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    case kEscape:
        return QStringLiteral("\\e");
    default:
        break;
    }
    if (c <= kLastC1)
        return QStringLiteral("\\x") + QString::number(uint(c), kHexBase)
                                           .toUpper()
                                           .rightJustified(kByteDigits, QLatin1Char('0'));
    return QStringLiteral("\\u") + QString::number(uint(c), kHexBase)
                                       .toUpper()
                                       .rightJustified(kUnitDigits, QLatin1Char('0'));
}

bool NeedsEscape(char16_t c) {
    return c < 0x20 || (c >= kDelete && c <= kLastC1) || IsLayoutMark(c);
}

QString VisibleKeeping(QStringView text, bool keepLines) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // keepLines spares line feeds and tabs only; a carriage return is still escaped.
        if (NeedsEscape(c) && !(keepLines && (c == u'\n' || c == u'\t')))
            out += Escaped(c);
        else
            out += ch;
    }
    return out;
}

} // namespace

QString FillIn(QStringView text, const QStringList& args) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const int first = text[i] == u'%' ? DigitAt(text, i + 1) : -1;
        if (first < 0) {
            out += text[i++];
            continue;
        }
        // Two digits when an argument has that number ("%12"), else one ("%1" then a digit).
        const int second = DigitAt(text, i + 2);
        const int two = second >= 0 ? first * 10 + second : 0;
        // With three arguments "%12" is argument 1 followed by a literal "2"; with twelve
        // arguments it is argument 12.
        if (two >= 1 && two <= kMaxPlaceholder && two <= args.size()) {
            out += args.at(two - 1);
            i += 3;
        } else if (first >= 1 && first <= args.size()) {
            out += args.at(first - 1);
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

QString Visible(QStringView text) {
    return VisibleKeeping(text, false);
}

QString JoinSentences(const QString& first, const QString& second) {
    // No space is added after any non-ASCII last character, such as a full-width stop.
    if (first.isEmpty() || second.isEmpty() || first.back().isSpace() || second.front().isSpace() ||
        first.back().unicode() >= 0x80)
        return first + second;
    return first + QLatin1Char(' ') + second;
}

QString VisibleMessage(QStringView text) {
    return VisibleKeeping(text, true);
}

QString EchoedValue(const QString& text) {
    if (text.size() <= kEchoLength)
        return Visible(text);
    // A long value keeps 39 characters plus the ellipsis, 40 before escaping, and escaping can
    // lengthen it.
    qsizetype cut = kEchoLength - 1;
    // Half of a surrogate pair would show as a replacement character.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return Visible(QStringView(text).left(cut)) + QChar(kEllipsis);
}

} // namespace kx5n
