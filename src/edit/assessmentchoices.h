// What the annual assessment dialog decides apart from its widgets: the years it offers (from
// the first assessed year to the current year of the clock), the choice each year shows from the
// stored results, what saving the choices does to the assessment rows, and the summary text.
// Rows of years the dialog does not offer are never touched: they stay as stored.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TCommonStru;
} // namespace osmir

namespace osmir::edit {

// The first year the dialog offers.
inline constexpr int kFirstAssessmentYear = 2006;
// The years of one row of the dialog's groups.
inline constexpr int kAssessmentYearsPerRow = 6;

// The results a year can be given, in the order the dialog lists them: the stored code of an
// item is its index plus one, except the last, "无", which stores no row.
inline constexpr std::array<std::string_view, 10> kAssessmentItems = {
    "优秀",     "称职", "合格", "基本称职", "基本合格", "不称职", "不合格", "不定等次（试用期）",
    "不定等次", "无"};
inline constexpr int kNoAssessment = 9;
// The choice of a year whose stored result is none of the items: it shows no item and saving
// keeps its row as stored.
inline constexpr int kStoredResultKept = -1;

// Every year from the first assessed year to the current one, oldest first; none while the
// current year is before the first.
std::vector<int> AssessmentYears(int currentYear);
// The rows of groups that the years fill, six to a row.
int AssessmentGridRows(int yearCount);

// The choice of each year (an index of kAssessmentItems, or kStoredResultKept): the result of
// the first row of that year, "无" without one. A stored result that is not an integer throws
// EInfoSetError. Leaves the set at its first row.
std::vector<int> LoadAssessmentChoices(TCommonStru& assessments, const std::vector<int>& years);

// Replaces the rows of the years offered by the choices: every row of such a year goes for good
// (no CancelChanges brings it back, as none takes away the new ones), unless
// its choice is kStoredResultKept, and each year chosen with a result gets one new row of the
// person. Rows of other years stay as they are. Leaves the set at its first row.
void StoreAssessmentChoices(TCommonStru& assessments, std::string_view personId,
                            const std::vector<int>& years, const std::vector<int>& choices);

// The summary of the set's rows that name a year: the last three by year,
// "2021年考核优秀；2022年考核称职"; "无" without any. Leaves the set at its first row.
std::string ComposeAssessmentSummary(TCommonStru& assessments);

// The scroll position after a turn of the mouse wheel: a quarter of the wheel's delta, cut
// toward zero, against the turn (one notch of 120 up scrolls 30 pixels up).
int ScrollAfterWheel(int position, int wheelDelta);

} // namespace osmir::edit
