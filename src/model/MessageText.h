#pragma once
// Building the texts the user reads: placeholders filled in one pass, and values from files or
// the command line shown so that no character in them can act on a terminal or hide itself.

#include <QString>
#include <QStringList>

#include <concepts>

namespace kx5n {

// What stands for text left out of a shortened value.
constexpr char16_t kEllipsis = u'\u2026';

// text with each %1 to %99 replaced by the argument of that number, in one pass: what an
// argument holds (a file named "%2%1.dat", a "%1" typed into a cell) is never read as a
// placeholder. A placeholder without an argument stays as it is, so a message template from a
// language file that misses or repeats a number still shows every argument it names.
QString FillIn(QStringView text, const QStringList& args);

inline QString ArgText(const QString& text) {
    return text;
}
inline QString ArgText(QStringView text) {
    return text.toString();
}
inline QString ArgText(QLatin1StringView text) {
    return QString(text);
}
template <std::integral T> QString ArgText(T number) {
    return QString::number(number);
}

template <typename... T> QString FillIn(QStringView text, const T&... args) {
    return FillIn(text, QStringList{ArgText(args)...});
}

// Two sentences of a message as one text: a space between them after a Latin full stop, question
// or exclamation mark ("Model Type Wrong. Do you ..."), none after a full-width one
// ("机型错误。是否").
QString JoinSentences(const QString& first, const QString& second);

// text with every control character written as an escape ("\x00", "\e", "\n", "\x9B"), and the
// marks that reorder or break a line ("\u202E") the same way. A backslash stays as it is.
QString Visible(QStringView text);
// Visible for a whole message: its line breaks and tabs are kept.
QString VisibleMessage(QStringView text);
// A value repeated in a message: visible, and cut to a few dozen characters with an ellipsis
// so that a huge value cannot flood the message.
QString EchoedValue(const QString& text);

} // namespace kx5n
