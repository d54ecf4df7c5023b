// The one clock that gives the program today's date; tests fix it to a chosen day.
#pragma once

#include <optional>

namespace osmir {

struct CivilDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

class Clock {
public:
    // Today's local date, or the fixed day when one is set.
    static CivilDate Today();
    // Fixes today's date (tests); an empty value returns to the system clock.
    static void SetFixedToday(std::optional<CivilDate> day);
};

} // namespace osmir
