// The training's rules and course lengths.
#include "edit/a11common.h"

#include "base/clock.h"
#include "base/texthelpers.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/setcodes.h"

namespace osmir::edit {

namespace {

// Refuses faulty course rows and turns the two dates of a stored course into a length in days and
// months. Save hands SaveRowSlots two steps: CheckRow, which reads the sheet's cells, and a step
// that reads the dates back from the set and writes the result of ComputeDuration beside them.
// CheckRow answers false for a slot without entries too, so it also sets the row-empty mark.
constexpr std::string_view kCourse = "A1131";
constexpr std::string_view kStart = "A1109";
constexpr std::string_view kEnd = "A1111";

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; February 2024 gives 29, February 1900 gives
// 28.
int MonthLength(int year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// A well-formed date; a month alone gives its first day or, for an end, its last.
CivilDate ParseDate(std::string_view date, bool endOfMonth) {
    // The text must already be trimmed and well formed: the pieces are cut by position.
    CivilDate parsed{Number(date.substr(0, 4)), Number(date.substr(4, 2)), 1};
    if (date.size() == 8) {
        parsed.day = Number(date.substr(6, 2));
    } else if (endOfMonth) {
        parsed.day = MonthLength(parsed.year, parsed.month);
    }
    return parsed;
}

} // namespace

bool TA11Common::CheckRow(int row) {
    SetRowEmpty(false);
    if (row < 0) {
        return true;
    }
    if (AreRowCellsEmpty(
            {kCourse, "A1101", kStart, kEnd, "A1114", "A1121", "A1127", "A1104", "A1151"}, row)) {
        SetRowEmpty(true);
        return false;
    }
    if (IsBlank(RowText(kCourse, row))) {
        return Refuse(RowCellName(kCourse, row), "培训班名称不能为空！");
    }
    const std::string start = RowText(kStart, row);
    if (!IsBlank(start) && !IsPastDate(start)) {
        return Refuse(RowCellName(kStart, row), "培训开始时间输入不正确！");
    }
    const std::string end = RowText(kEnd, row);
    if (!IsBlank(end) && !IsPastDate(end)) {
        return Refuse(RowCellName(kEnd, row), "培训结束时间不正确！");
    }
    if (!IsBlank(start) && !IsBlank(end) && TrimBlanks(start) > TrimBlanks(end)) {
        return Refuse(RowCellName(kEnd, row), "培训结束时间不能早于培训开始时间！");
    }
    return true;
}

bool TA11Common::Save() {
    return SaveRowSlots(
        kRowSlots, kTrainingKey, [this](int row) { return CheckRow(row); },
        [this](int) {
            const TDuration duration = ComputeDuration(FieldValue(kStart), FieldValue(kEnd));
            SetFieldValue("A1108", duration.days);
            SetFieldValue("A1107", duration.months);
        });
}

TDuration TA11Common::ComputeDuration(std::string_view start, std::string_view end) {
    start = TrimBlanks(start);
    end = TrimBlanks(end);
    // The empty texts returned here are stored by Save as well, so a course lacking a date keeps
    // no earlier length.
    if (start.empty() || end.empty() || IsMalformedDate(start) || IsMalformedDate(end)) {
        return {};
    }
    const CivilDate from = ParseDate(start, false);
    const CivilDate to = ParseDate(end, true);
    const int fromMonthLength = MonthLength(from.year, from.month);
    const int toMonthLength = MonthLength(to.year, to.month);
    int months = (to.year - from.year) * 12 - from.month + to.month;
    int days = 0;
    if (to.day - from.day < -1) {
        --months;
        // 20200115 to 20200310 starts with 2 months, drops to 1, and counts 17 days of January
        // plus 10 of March: 1 month, 27 days.
        days = (fromMonthLength - from.day + 1) + to.day;
    } else if (to.day == toMonthLength && from.day == 1) {
        // 20200101 to 20200331 gives 2 + 1 = 3 months; the last branch would give 2 months and 31
        // days.
        ++months;
    } else {
        // An end one day before the start's day closes a whole month: 15 to 14 gives 0 days.
        days = to.day - from.day + 1;
    }
    return {std::to_string(days), std::to_string(months), true};
}

} // namespace osmir::edit
