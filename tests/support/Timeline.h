#pragma once
// Reading a clone timeline ("514 write 52 00 00 10", "message ReadOk"): whether expected entries
// happen in this order.

#include <QString>
#include <QStringList>

namespace kx5n::test {

// The position in expected of the first entry the timeline does not hold after the ones before
// it; -1 when it holds them all, in order. An entry that starts with its time must equal a line;
// one without a time matches a line of any time.
inline qsizetype MissingFrom(const QStringList& timeline, const QStringList& expected) {
    qsizetype at = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString& entry = expected.at(i);
        const bool timed = !entry.isEmpty() && entry.front().isDigit();
        while (at < timeline.size() && timeline.at(at) != entry &&
               (timed || !timeline.at(at).endsWith(QLatin1Char(' ') + entry))) {
            ++at;
        }
        if (at == timeline.size()) {
            return i;
        }
        ++at;
    }
    return -1;
}

inline bool InOrder(const QStringList& timeline, const QStringList& expected) {
    return MissingFrom(timeline, expected) < 0;
}

} // namespace kx5n::test
