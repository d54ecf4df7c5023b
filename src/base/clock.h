// The one clock that gives the program today's date and the time of day; tests fix it to a
// chosen day or moment.
#pragma once

#include <optional>

namespace osmir {

struct CivilDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// A local date and time of day, to the second.
struct CivilTime {
    CivilDate date;
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..60
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

class Clock {
public:
    // Today's local date, or the fixed day when one is set.
    static CivilDate Today();
    // Fixes today's date (tests); an empty value returns to the system clock.
    static void SetFixedToday(std::optional<CivilDate> day);
    // The local time now, or the fixed moment when one is set (whose date is then also today's,
    // unless a day is fixed as well).
    static CivilTime Now();
    static void SetFixedNow(std::optional<CivilTime> moment);
};

} // namespace osmir
