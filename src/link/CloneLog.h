#pragma once
// A record of one port's clone exchanges, kept by the session for a person to read: every byte
// sent and received, timer expiries, line faults, outcomes and answers, each with its time from
// the session's start and the state of the exchange at that moment. Recording only keeps the
// bytes in memory; the text is made when someone asks for it, so a log never slows the line.

#include "CloneDirection.h"
#include "CloneOutcome.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace kx5n {

class TLanguage;

class CloneLog {
public:
    enum class Kind {
        Sent,     // bytes written to the port
        Received, // bytes that arrived from it
        Event,    // anything else: text says what
    };
    struct Entry {
        qint64 Ms = 0;
        Kind What = Kind::Event;
        QByteArray Bytes;
        QString Text;
        QString State; // the exchange's state as StateText gives it
        // An outcome the exchange reported, worded (as a message) only when the log is read.
        std::optional<CloneOutcome> Outcome;
    };

    // Forgets everything; times count from started (the wall time shown in the header).
    void Begin(CloneDirection direction, const QDateTime& started);
    void Add(qint64 ms, Kind what, const QString& state, const QByteArray& bytes = {},
             const QString& text = {});
    void AddOutcome(qint64 ms, const QString& state, const CloneOutcome& outcome);

    bool IsEmpty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }

    // The log as plain text: a header, then one line per entry, long byte runs wrapped under
    // their first line. Bytes are shown in hexadecimal and as characters where printable;
    // outcomes as the message the user was shown, its details in language.
    QString Text(const TLanguage& language) const;

private:
    CloneDirection direction_ = CloneDirection::Read;
    QDateTime started_;
    std::vector<Entry> entries_;
};

// Text a terminal shows safely: every character outside printable ASCII becomes a dot. The
// exchange log's byte columns and the port search's identity lines both use it.
QString PrintableAscii(const QString& text);

} // namespace kx5n
