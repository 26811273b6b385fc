#pragma once
// Where the time comes from. Code that stamps a time takes the time, or a clock to ask, from its
// caller, so that tests and reproducible runs (SOURCE_DATE_EPOCH) can fix it.

#include <QDateTime>

#include <functional>

namespace kx5n {

// Gives the current local date and time.
using ClockFunction = std::function<QDateTime()>;

// The system's local date and time.
QDateTime SystemNow();

} // namespace kx5n
