#pragma once
// The texts of the message keys that a clone exchange requests (CloneSession::MessageRequest,
// ForceQuestion), for every host that shows or prints them.

#include <QString>

namespace kx5n {

// The current language's text for a message key of the radio link ("ComError", "ReadOk", ...);
// an unknown key comes back as it is, so nothing is silently swallowed.
QString LinkMessageText(const QString& key);

} // namespace kx5n
