#include "Clock.h"

#include <utility>

namespace kx5n {

namespace {
std::function<QDateTime()>& InstalledClock() {
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime Now() {
    const auto& clock = InstalledClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock) {
    InstalledClock() = std::move(clock);
}

} // namespace kx5n
