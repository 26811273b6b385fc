#pragma once
// The local clock, replaceable so that time stamps and file headers can be reproduced.

#include <QDateTime>

#include <functional>

namespace kx5n {

// The current local date and time, from the installed clock (the system clock by default).
QDateTime Now();

// Installs a clock; an empty function restores the system clock.
void SetClock(std::function<QDateTime()> clock);

} // namespace kx5n
