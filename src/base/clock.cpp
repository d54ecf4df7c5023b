// The one clock that gives the program today's date; tests fix it to a chosen day.
#include "base/clock.h"

#include <ctime>

namespace osmir {

namespace {
std::optional<CivilDate>& FixedToday() {
    static std::optional<CivilDate> fixed;
    return fixed;
}
} // namespace

CivilDate Clock::Today() {
    if (const auto& fixed = FixedToday()) {
        return *fixed;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::SetFixedToday(std::optional<CivilDate> day) {
    FixedToday() = day;
}

} // namespace osmir
