#pragma once
// The time the tests date new configurations and saved files with, so that what they write is the
// same on every run.

#include "Clock.h"

#include <QDateTime>

namespace kx5n::test {

inline const QDateTime kTestTime(QDate(2026, 1, 2), QTime(3, 4, 5));

inline ClockFunction TestClock() {
    return [] { return kTestTime; };
}

} // namespace kx5n::test
