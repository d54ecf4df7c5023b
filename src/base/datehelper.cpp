// The date conventions of the stored records: checks, display forms and ages.
#include "base/datehelper.h"

#include "base/clock.h"
#include "base/stringhelper.h"
#include "base/textcodec.h"
#include "base/texthelpers.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace osmir {

namespace {

// A non-empty text of ASCII digits only. Dates are never signed: a sign that a number
// conversion would accept turns into negative months and days that pass every range test.
bool IsDigitNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of at most nine digits.
int DigitValue(std::string_view digits) {
    // Nine digits at most reach 999999999, which an int of 32 bits holds; a longer text could
    // overflow, so callers check the length first.
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeapYear(int year) {
    // 2000 and 2024 are leap years, 1900 is not.
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int DaysInMonth(int year, int month) {
    switch (month) {
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    // Any other number lands here too, so IsValidDayNumber tests the month's range before it asks
    // for the days.
    default:
        return 31;
    }
}

// Splits yyyymmdd by division: 20240229 gives 2024, then 229 / 100 = 2, then 29, which is valid
// because 2024 is a leap year.
bool IsValidDayNumber(int number) {
    const int year = number / 10000;
    const int month = number % 10000 / 100;
    const int day = number % 100;
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::string Digits(int value, int width) {
    char buffer[16];
    // The width is a minimum: 5 at width 2 gives "05", while a longer number is written whole.
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Removes one leading "0", as the Chinese date forms write months and days.
std::string WithoutLeadingZero(std::string text) {
    // "05" becomes "5" and "10" stays; of "00" one zero is left.
    if (text.starts_with('0')) {
        text.erase(0, 1);
    }
    return text;
}

// The date an age is counted to, at the precision its text gives.
struct AgeReference {
    // Parts finer than the text gives stay 0, so GetAge must look at `length` before it reads
    // yearMonth or date.
    int year = 0;
    int yearMonth = 0;
    int date = 0;
    std::size_t length = 8;
};

AgeReference TodayReference() {
    const CivilDate today = Clock::Today();
    const int yearMonth = today.year * 100 + today.month;
    // 9 May 2024 is held as 2024, 202405 and 20240509.
    return AgeReference{today.year, yearMonth, yearMonth * 100 + today.day, 8};
}

AgeReference ReferenceFromText(std::string_view text) {
    const int value = DigitValue(text);
    switch (text.size()) {
    case 4:
        return AgeReference{value, 0, 0, 4};
    case 6:
        return AgeReference{value / 100, value, 0, 6};
    // GetAge lets only texts of 4, 6 or 8 digits through to here, so this case means eight.
    default:
        return AgeReference{value / 10000, value / 100, value, 8};
    }
}

bool HasAgeLength(std::string_view text) {
    return text.size() == 4 || text.size() == 6 || text.size() == 8;
}

bool IsAgeDateText(std::string_view text) {
    return IsDigitNumber(text) && HasAgeLength(text) && !text.starts_with('0');
}

} // namespace

int TDateHelper::CheckDate(std::string_view text, bool allowYearMonth) {
    if (!IsDigitNumber(text)) {
        return -1;
    }
    if (text.size() == 6 && allowYearMonth) {
        // The added day makes eight digits, so the call recurses once at most: "202405" is checked
        // as "20240501".
        return CheckDate(std::string(text) + "01", true);
    }
    // The length is tested first, which keeps DigitValue within its nine digits.
    if (text.size() != 8 || !IsValidDayNumber(DigitValue(text))) {
        return -1;
    }
    // Both texts have eight digits, so comparing them as text orders them as dates.
    return TodayText() <= text ? 1 : 0;
}

int TDateHelper::CheckPastDate(std::string_view text, bool allowYearMonth) {
    // A six-digit text sorts before any longer one it begins: on 20240509 "202405" passes and
    // "202406" fails. At the lower end "180000" fails, being a prefix of the limit, and "180001"
    // passes. An empty text fails here as well.
    if (text > TodayText() || text < "18000000") {
        return -1;
    }
    return CheckDate(text, allowYearMonth);
}

std::string TDateHelper::FormatToday(int style) {
    const CivilDate today = Clock::Today();
    const std::string year = Digits(today.year, 4);
    switch (style) {
    case 0:
        return year + "." + Digits(today.month, 2);
    case 1:
        return year + "." + std::to_string(today.month) + "." + std::to_string(today.day);
    case 2:
        return year + "年" + std::to_string(today.month) + "月";
    case 3:
        return year + "年" + std::to_string(today.month) + "月" + std::to_string(today.day) + "日";
    case 4:
        return year + Digits(today.month, 2) + Digits(today.day, 2);
    default:
        throw std::invalid_argument("unknown style of today's date: " + std::to_string(style));
    }
}

std::string TDateHelper::TodayText() {
    return FormatToday(4);
}

std::string TDateHelper::FormatDateText(std::string_view text, int style) {
    const std::size_t length = GbkByteLength(text);
    if (length <= 5) {
        return std::string(text);
    }
    if (length == 6) {
        // Without a day the styles that show one fall back to the year-month form with the same
        // separators: "202405" in style 3 becomes "2024年5月".
        style = style == 1 ? 0 : style == 3 ? 2 : style;
    }
    // Positions count from 1: "20240509" splits into "2024", "05" and "09".
    const std::string y = TStringHelper::Mid(text, 1, 4);
    const std::string m = TStringHelper::Mid(text, 5, 2);
    const std::string d = TStringHelper::Mid(text, 7, 2);
    switch (style) {
    case 0:
        return y + "." + m;
    case 1:
        return y + "." + m + "." + d;
    case 2:
        return y + "年" + WithoutLeadingZero(m) + "月";
    case 3:
        return y + "年" + WithoutLeadingZero(m) + "月" + WithoutLeadingZero(d) + "日";
    case 5:
        return y + "-" + m + "-" + d;
    default:
        return std::string(text);
    }
}

int TDateHelper::GetAge(std::string_view birthText, std::string_view referenceText) {
    const std::string_view birth = TrimBlanks(birthText);
    const std::string_view referenceDate = TrimBlanks(referenceText);
    AgeReference reference;
    if (!referenceDate.empty()) {
        if (!IsAgeDateText(birth) || !IsAgeDateText(referenceDate)) {
            return 0;
        }
        reference = ReferenceFromText(referenceDate);
    } else {
        // No test for a leading zero here, unlike the branch with a given reference.
        if (!IsDigitNumber(birth) || !HasAgeLength(birth)) {
            return 0;
        }
        reference = TodayReference();
    }
    if (reference.length == 4 || birth.size() == 4) {
        // With only years to compare, the birthday is ignored: 1990 to 2024 is 34 in any month.
        return reference.year - DigitValue(birth.substr(0, 4));
    }
    if (reference.length == 6 || birth.size() == 6) {
        // The division drops a year not yet completed: 202405 - 199006 = 3399 gives 33, and a
        // month later 3400 gives 34.
        return (reference.yearMonth - DigitValue(birth.substr(0, 6))) / 100;
    }
    // The same at day precision: 20240509 - 19900510 = 339999 gives 33, and the next day 340000
    // gives 34. A birth date after the reference gives 0 or a negative number, as the division
    // rounds toward zero.
    return (reference.date - DigitValue(birth)) / 10000;
}

} // namespace osmir
