/*
 * Reads the system clock and splits it into local hour, minute and second.
 */
#include "platform/core/local_time.h"

#include <ctime>

namespace eh {

TimeOfDay LocalTime::systemTime() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace eh
