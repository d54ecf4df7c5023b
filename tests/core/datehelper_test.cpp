// The date conventions of the stored records: checks, display forms and ages on a fixed day.
#include "base/clock.h"
#include "base/datehelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace osmir {
namespace {

// Ages and the comparison with today depend on the clock, so each test runs on 14 June 2024. The
// fixed day is static state of Clock; TearDown clears it so that it does not reach tests
// elsewhere.
class DateHelperTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::SetFixedToday(CivilDate{2024, 6, 14}); }
    void TearDown() override { Clock::SetFixedToday(std::nullopt); }
};

// Turns the numeric results of CheckDate, CheckPastDate and GetAge into text, so that they fit one
// table with the text results of FormatDateText.
std::string Text(int value) {
    return std::to_string(value);
}

// One table drives the test: each row holds a call and the text it must give, and the loop at the
// end runs them.
TEST_F(DateHelperTest, EdgeCases) {
    // The CheckDate rows fix the limits. 2000 is a leap year because 400 divides it, 1900 is not.
    // Today itself, 20240614, gives 1, but the running month, 202406, gives 0. A text of six
    // digits is accepted only when the second argument is true. CheckPastDate also refuses years
    // before 1800 and days after today, while today still gives 1.
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything. The call is made in
        // the loop and not while the table is built.
        std::string (*actual)();
        // The actual value is a std::string, so the comparison is by content and not by pointer.
        const char* expected;
    } cases[] = {
        // CheckDate: -1 malformed, 0 before today, 1 today or later.
        {"leap day of a 400-year", [] { return Text(TDateHelper::CheckDate("20000229", false)); },
         "0"},
        {"leap day of a 4-year", [] { return Text(TDateHelper::CheckDate("20240229", false)); },
         "0"},
        {"no leap day in 1900", [] { return Text(TDateHelper::CheckDate("19000229", false)); },
         "-1"},
        {"month 13", [] { return Text(TDateHelper::CheckDate("202413", true)); }, "-1"},
        {"day 0", [] { return Text(TDateHelper::CheckDate("20240100", false)); }, "-1"},
        {"month 0", [] { return Text(TDateHelper::CheckDate("20240010", false)); }, "-1"},
        {"April 31", [] { return Text(TDateHelper::CheckDate("20240431", false)); }, "-1"},
        {"May 31", [] { return Text(TDateHelper::CheckDate("20240531", false)); }, "0"},
        {"year-month allowed", [] { return Text(TDateHelper::CheckDate("202402", true)); }, "0"},
        {"year-month refused", [] { return Text(TDateHelper::CheckDate("202402", false)); }, "-1"},
        {"today", [] { return Text(TDateHelper::CheckDate("20240614", false)); }, "1"},
        {"this month", [] { return Text(TDateHelper::CheckDate("202406", true)); }, "0"},
        {"future", [] { return Text(TDateHelper::CheckDate("20991231", false)); }, "1"},
        {"seven digits", [] { return Text(TDateHelper::CheckDate("2024061", true)); }, "-1"},
        {"letters", [] { return Text(TDateHelper::CheckDate("2024O614", false)); }, "-1"},
        {"signed", [] { return Text(TDateHelper::CheckDate("-2024030", false)); }, "-1"},
        {"empty", [] { return Text(TDateHelper::CheckDate("", true)); }, "-1"},
        // CheckPastDate.
        {"before 1800", [] { return Text(TDateHelper::CheckPastDate("17991231", false)); }, "-1"},
        {"first of 1800", [] { return Text(TDateHelper::CheckPastDate("18000101", false)); }, "0"},
        {"tomorrow", [] { return Text(TDateHelper::CheckPastDate("20240615", false)); }, "-1"},
        {"past today", [] { return Text(TDateHelper::CheckPastDate("20240614", false)); }, "1"},
        {"past month", [] { return Text(TDateHelper::CheckPastDate("198006", true)); }, "0"},
        {"past malformed", [] { return Text(TDateHelper::CheckPastDate("19800231", true)); }, "-1"},
        // FormatDateText.
        {"style 3", [] { return TDateHelper::FormatDateText("20240305", 3); }, "2024年3月5日"},
        {"style 3 two digits", [] { return TDateHelper::FormatDateText("20241215", 3); },
         "2024年12月15日"},
        {"style 2", [] { return TDateHelper::FormatDateText("20240305", 2); }, "2024年3月"},
        {"style 0", [] { return TDateHelper::FormatDateText("20240305", 0); }, "2024.03"},
        {"style 1", [] { return TDateHelper::FormatDateText("20240305", 1); }, "2024.03.05"},
        {"style 5", [] { return TDateHelper::FormatDateText("20240305", 5); }, "2024-03-05"},
        {"other style", [] { return TDateHelper::FormatDateText("20240305", 4); }, "20240305"},
        {"month style 1", [] { return TDateHelper::FormatDateText("202403", 1); }, "2024.03"},
        {"month style 3", [] { return TDateHelper::FormatDateText("202403", 3); }, "2024年3月"},
        {"hanzi counts two", [] { return TDateHelper::FormatDateText("2024年", 1); }, "2024.年"},
        {"year style 0", [] { return TDateHelper::FormatDateText("2024", 0); }, "2024"},
        {"year style 1", [] { return TDateHelper::FormatDateText("2024", 1); }, "2024"},
        {"year style 2", [] { return TDateHelper::FormatDateText("2024", 2); }, "2024"},
        {"year style 3", [] { return TDateHelper::FormatDateText("2024", 3); }, "2024"},
        {"year style 5", [] { return TDateHelper::FormatDateText("2024", 5); }, "2024"},
        // GetAge with a reference.
        {"day before birthday", [] { return Text(TDateHelper::GetAge("19800615", "20240614")); },
         "43"},
        {"on birthday", [] { return Text(TDateHelper::GetAge("19800615", "20240615")); }, "44"},
        {"trimmed", [] { return Text(TDateHelper::GetAge(" 19800615 ", " 20240615")); }, "44"},
        {"reference year", [] { return Text(TDateHelper::GetAge("19801231", "2024")); }, "44"},
        {"birth year", [] { return Text(TDateHelper::GetAge("1980", "20240101")); }, "44"},
        {"reference month", [] { return Text(TDateHelper::GetAge("19800615", "202405")); }, "43"},
        {"birth month", [] { return Text(TDateHelper::GetAge("198006", "20240601")); }, "44"},
        {"both months", [] { return Text(TDateHelper::GetAge("198007", "202406")); }, "43"},
        {"born later", [] { return Text(TDateHelper::GetAge("20240615", "20240614")); }, "0"},
        {"reference with 0", [] { return Text(TDateHelper::GetAge("19800615", "02024061")); }, "0"},
        {"reference of 5", [] { return Text(TDateHelper::GetAge("19800615", "20240")); }, "0"},
        {"reference of 7", [] { return Text(TDateHelper::GetAge("19800615", "2024061")); }, "0"},
        {"birth of 7", [] { return Text(TDateHelper::GetAge("1980061", "20240614")); }, "0"},
        {"birth with 0", [] { return Text(TDateHelper::GetAge("01980615", "20240614")); }, "0"},
        {"birth letters", [] { return Text(TDateHelper::GetAge("1980abcd", "20240614")); }, "0"},
        // GetAge on today, 20240614.
        {"today, day before", [] { return Text(TDateHelper::GetAge("19800615")); }, "43"},
        {"today, birthday", [] { return Text(TDateHelper::GetAge("19800614")); }, "44"},
        {"today, month", [] { return Text(TDateHelper::GetAge("198006")); }, "44"},
        {"today, year", [] { return Text(TDateHelper::GetAge("1980")); }, "44"},
        {"today, blank reference", [] { return Text(TDateHelper::GetAge("19800615", "  ")); },
         "43"},
        {"today, empty birth", [] { return Text(TDateHelper::GetAge("")); }, "0"},
        {"today, letters", [] { return Text(TDateHelper::GetAge("未知")); }, "0"},
        {"today, five digits", [] { return Text(TDateHelper::GetAge("19806")); }, "0"},
    };
    // The age rows follow one calculation. For 19800615 on 20240614 the years give 2024 - 1980 =
    // 44, less one because the birthday is a day away, so 43. Where either date is only a year or
    // a month, the comparison stops at the part both have: 19801231 against 2024 gives 44. Text
    // that is no usable date, and a birth after the reference, give 0; a blank reference means
    // today.
    for (const auto& c : cases) {
        // EXPECT lets the remaining rows run after a failure, and the label tells which row
        // failed. The formatting rows measure length in GBK bytes: 年 counts two, so "2024年" is
        // handled like a six-digit month and style 1 gives "2024.年". An unknown style returns the
        // text unchanged.
        EXPECT_EQ(c.actual(), c.expected) << c.what;
    }
}

// Today's date has its own conventions, which differ from those of FormatDateText for the same
// style number.
TEST_F(DateHelperTest, TodayInEveryStyle) {
    // Replaces the day set by SetUp with one whose month and day have a single digit, so that
    // padded and unpadded styles can be told apart.
    Clock::SetFixedToday(CivilDate{2024, 3, 5});
    EXPECT_EQ(TDateHelper::FormatToday(0), "2024.03");
    // Unpadded here, whereas FormatDateText writes 2024.03.05 for style 1. Style 0 pads the month
    // in both.
    EXPECT_EQ(TDateHelper::FormatToday(1), "2024.3.5");
    EXPECT_EQ(TDateHelper::FormatToday(2), "2024年3月");
    EXPECT_EQ(TDateHelper::FormatToday(3), "2024年3月5日");
    EXPECT_EQ(TDateHelper::FormatToday(4), "20240305");
    // The stored form, eight digits without separators, the same text as style 4.
    EXPECT_EQ(TDateHelper::TodayText(), "20240305");
    // FormatDateText accepts style 5, but this method throws on it, so a style number cannot be
    // passed from one to the other unchecked.
    EXPECT_THROW(TDateHelper::FormatToday(5), std::invalid_argument);
}

} // namespace
} // namespace osmir
