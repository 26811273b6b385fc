/*
 * Supplies the system's current local date and time as the default clock.
 */
#include "Clock.h"

namespace kx5n {

QDateTime SystemNow() {
    return QDateTime::currentDateTime();
}

} // namespace kx5n
