#pragma once
// The texts of the message keys that a clone exchange requests (CloneSession::MessageRequest,
// ForceQuestion), for every host that shows or prints them.

#include <QString>

namespace kx5n {

// The current language's text for a message key of the radio link ("ComError", "ReadOk", ...);
// an unknown key comes back as it is, so nothing is silently swallowed.
QString LinkMessageText(const QString& key);

// What a host shows or prints for a MessageRequest of the session.
struct LinkNotice {
    QString Text;
    QString Details; // more for a details pane or a line of its own; often empty
};

// The message table's text for key with detail as its details, except for the messages that
// the session has written out whole ("PortDenied", "PortInUse"): their detail is the text.
LinkNotice LinkMessage(const QString& key, const QString& detail);

} // namespace kx5n
