// The date conventions of the stored records: dates are digit texts "yyyymmdd" or "yyyymm"
// (the first day of that month); checks, display forms and ages. Today comes from Clock.
#pragma once

#include <string>
#include <string_view>

namespace osmir {

class TDateHelper {
public:
    TDateHelper() = delete;

    // -1 for a malformed date; for a valid one 1 when it is today or later, else 0. A text of
    // six digits counts as the first of its month when `allowYearMonth` is set, else it is
    // malformed. Only digits make a date: a sign is malformed.
    static int CheckDate(std::string_view text, bool allowYearMonth);
    // As CheckDate, but -1 also when the text compares (as text) after today's "yyyymmdd" or
    // before "18000000".
    static int CheckPastDate(std::string_view text, bool allowYearMonth);

    // Today as 0 "yyyy.mm", 1 "yyyy.m.d", 2 "yyyy年m月", 3 "yyyy年m月d日", 4 "yyyymmdd" ("m" and
    // "d" without a leading zero). Throws std::invalid_argument for another style.
    static std::string FormatToday(int style);
    // Today as "yyyymmdd".
    static std::string TodayText();

    // A stored date for display: 0 "yyyy.mm", 1 "yyyy.mm.dd", 2 "yyyy年m月", 3 "yyyy年m月d日",
    // 5 "yyyy-mm-dd". A six-character text shows style 1 as 0 and 3 as 2; texts of five
    // characters or fewer, and any other style, come back unchanged. Style 5 always uses "-",
    // the ISO 8601 separator, so that its text parses the same under every locale.
    static std::string FormatDateText(std::string_view text, int style);

    // Whole years from the birth date to the reference date ("yyyy", "yyyymm" or "yyyymmdd"),
    // compared at the precision of the shorter of the two. With a reference, both texts must
    // be digits of length 4, 6 or 8 without a leading "0", else the age is 0. Without one
    // (empty or all blank) the reference is today; a birth text that is not 4, 6 or 8 digits
    // is no usable birth date and gives 0 as well.
    static int GetAge(std::string_view birth, std::string_view reference = {});
};

} // namespace osmir
