/*
 * Collects the lines of one clone exchange (bytes sent, bytes received, events and outcomes, each
 * with its time and the exchange's state) and renders them as a plain-text log. Begin resets the
 * log and sets the direction and start time that Text's header names; Add and AddOutcome then
 * append entries in order. Text lays each entry out in fixed columns, splitting byte runs into hex
 * lines with a printable-character column beside them.
 */
#include "CloneLog.h"

#include "LinkMessages.h"

#include <QStringList>

namespace kx5n {

namespace {

// Bytes per line of a byte run: one block and the few bytes around it fit on one line.
constexpr int kBytesPerLine = 16;
// The ms column is right-aligned in 8 characters and the state column left-aligned in 18.
constexpr int kMsWidth = 8;
constexpr int kStateWidth = 18;

// Each byte becomes two uppercase hex digits, space-separated: {0x0a, 0xff} gives "0A FF".
QString Hex(const QByteArray& bytes) {
    QStringList parts;
    for (const char c : bytes) {
        parts.append(QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper());
    }
    return parts.join(QLatin1Char(' '));
}

QString Arrow(CloneLog::Kind what) {
    switch (what) {
    case CloneLog::Kind::Sent:
        return QStringLiteral("->");
    case CloneLog::Kind::Received:
        return QStringLiteral("<-");
    case CloneLog::Kind::Event:
        break;
    }
    return QStringLiteral("--");
}

} // namespace

// Discards earlier entries, so each exchange's log holds only its own lines.
void CloneLog::Begin(CloneDirection direction, const QDateTime& started) {
    direction_ = direction;
    started_ = started;
    entries_.clear();
}

void CloneLog::Add(qint64 ms, Kind what, const QString& state, const QByteArray& bytes,
                   const QString& text) {
    entries_.push_back(Entry{ms, what, bytes, text, state, std::nullopt});
}

void CloneLog::AddOutcome(qint64 ms, const QString& state, const CloneOutcome& outcome) {
    // Outcome entries are always Events without bytes or text; Text words them through LinkLogText
    // in the requested language.
    entries_.push_back(Entry{ms, Kind::Event, {}, {}, state, outcome});
}

QString CloneLog::Text(const TLanguage& language) const {
    QStringList lines;
    lines << QStringLiteral("KX-5N communication log: %1, started %2")
                 .arg(direction_ == CloneDirection::Read ? QStringLiteral("read from radio")
                                                         : QStringLiteral("write to radio"),
                      started_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
          << QStringLiteral("Times in milliseconds from the start; -> sent to the "
                            "radio, <- received from it, -- an event; the state is the "
                            "exchange's as the line happened.")
          << QString()
          << QStringLiteral("%1  %2 %3 %4")
                 .arg(QStringLiteral("ms"), kMsWidth)
                 .arg(QStringLiteral("  "))
                 .arg(QStringLiteral("state"), -kStateWidth)
                 .arg(QStringLiteral("bytes / event"));
    // Matches the head's width, 8 + 2 + 2 + 1 + 18 + 1 = 32, so continuation bytes line up under
    // the first line's bytes.
    const QString continuation = QString(kMsWidth + 2 + 3 + kStateWidth + 1, QLatin1Char(' '));
    for (const Entry& e : entries_) {
        const QString head = QStringLiteral("%1  %2 %3 ")
                                 .arg(e.Ms, kMsWidth)
                                 .arg(Arrow(e.What))
                                 .arg(e.State, -kStateWidth);
        if (e.Outcome) {
            lines << head + LinkLogText(language, *e.Outcome);
            continue;
        }
        if (e.What == Kind::Event) {
            lines << head + e.Text;
            continue;
        }
        // A Sent or Received entry with no bytes yields no line at all.
        for (qsizetype at = 0; at < e.Bytes.size(); at += kBytesPerLine) {
            const QByteArray part = e.Bytes.mid(at, kBytesPerLine);
            QString line = (at == 0 ? head : continuation) +
                           QStringLiteral("%1  %2")
                               .arg(Hex(part), -(kBytesPerLine * 3 - 1))
                               .arg(PrintableAscii(QString::fromLatin1(part)));
            // Only the first line of a long run carries the total: 20 bytes give two lines, the
            // first ending "(20 bytes)".
            if (at == 0 && e.Bytes.size() > kBytesPerLine) {
                line += QStringLiteral("  (%1 bytes)").arg(e.Bytes.size());
            }
            lines << line;
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Each byte has passed through fromLatin1, so any code outside 0x20..0x7E is shown as '.'.
QString PrintableAscii(const QString& text) {
    constexpr char16_t kFirstPrintable = 0x20;
    constexpr char16_t kLastPrintable = 0x7E;
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text)
        shown.append(c.unicode() >= kFirstPrintable && c.unicode() <= kLastPrintable ? c
                                                                                     : QChar(u'.'));
    return shown;
}

} // namespace kx5n
