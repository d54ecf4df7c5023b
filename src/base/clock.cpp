// The one clock that gives the program today's date and the time of day.
#include "base/clock.h"

#include <ctime>

namespace osmir {

namespace {
// Answers date and time queries from two process-wide optional overrides before asking the system.
// Today() prefers the fixed day, then the date of Now(), which itself prefers the fixed moment.
std::optional<CivilDate>& FixedToday() {
    static std::optional<CivilDate> fixed;
    return fixed;
}

std::optional<CivilTime>& FixedNow() {
    static std::optional<CivilTime> fixed;
    return fixed;
}

CivilTime SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return CivilTime{CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                     local.tm_hour, local.tm_min, local.tm_sec};
}
} // namespace

CivilDate Clock::Today() {
    if (const auto& fixed = FixedToday()) {
        return *fixed;
    }
    return Now().date;
}

void Clock::SetFixedToday(std::optional<CivilDate> day) {
    FixedToday() = day;
}

CivilTime Clock::Now() {
    if (const auto& fixed = FixedNow()) {
        return *fixed;
    }
    return SystemNow();
}

void Clock::SetFixedNow(std::optional<CivilTime> moment) {
    FixedNow() = moment;
}

} // namespace osmir
