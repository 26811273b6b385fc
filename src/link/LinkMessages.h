#pragma once
// The words for what a clone exchange reports (CloneOutcome.h): the one place where outcomes and
// the force question become the message table's texts, for every host that shows, prints or
// logs them. The table is always passed in.

#include "CloneOutcome.h"

#include <QString>

namespace kx5n {

class TLanguage;

// The text of a message key of the radio link ("ComError", "ReadOk", ...) in language; an unknown
// key comes back as it is, so nothing is silently swallowed.
QString LinkMessageText(const TLanguage& language, const QString& key);

// The key of the message an outcome is told with: "ReadOk", "ReadDamaged", "WriteOk", "ComError"
// (or "SerialUnread" for a fault while the radio's serial was read), "ModError", "LPortError",
// "PortDenied", "PortInUse".
QString LinkMessageKey(const CloneOutcome& outcome);
// "ModError" or "FrqError".
QString LinkMessageKey(CloneMismatch mismatch);

// What a host shows or prints for an outcome.
struct LinkNotice {
    QString Text;
    QString Details; // more for a details pane or a line of its own; often empty
};

// The message for an outcome in language: the text of its key, and as details where a fault
// on the line happened and what came, or the operating system's reason for a port that did not
// open. A port refused for want of permission or held by another program is told in one text
// that names the port and the cure, without details.
LinkNotice LinkOutcomeNotice(const TLanguage& language, const CloneOutcome& outcome);

// The force question in language.
struct LinkQuestion {
    QString Mismatch; // how the radio differs: "Model Type Wrong."
    QString Question; // the mismatch, then whether to write all the same
};
LinkQuestion LinkForceQuestion(const TLanguage& language, CloneMismatch mismatch);

// An outcome's line in the exchange log: "message KEY", then what the notice says besides the
// key's own text.
QString LinkLogText(const TLanguage& language, const CloneOutcome& outcome);

} // namespace kx5n
