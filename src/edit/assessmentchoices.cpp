// The annual assessment dialog's choices and rows.
#include "edit/assessmentchoices.h"

#include "base/stringhelper.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/infoseterror.h"
#include "model/setcodes.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <utility>

namespace osmir::edit {

namespace {

// Translates between stored assessment rows and a list of choices that runs parallel to the list
// of years. LoadAssessmentChoices turns codes into item indexes, and StoreAssessmentChoices turns
// them back into rows by deleting first and appending afterwards. Both find a year's place through
// PositionOfYear, so the years passed to them must match the choices by position. The functions
// that walk the set move its current row and put it back to the first at their normal end.
constexpr std::string_view kYear = "A6101";
constexpr std::string_view kResult = "A6103";
constexpr std::size_t kYearsInSummary = 3;

std::string RowValue(const TCommonStru& set, std::string_view field) {
    return set.FieldByName(field).GetValue();
}

// The stored code as an integer, refused as the conversion refuses a text that is not one.
int ResultCode(const std::string& code) {
    int value = 0;
    const char* end = code.data() + code.size();
    // The conversion stops at the first character that is no digit, so "3a" is caught by comparing
    // the stop with the end; a number too large for int sets the error.
    const auto [stop, error] = std::from_chars(code.data(), end, value);
    if (code.empty() || error != std::errc() || stop != end) {
        throw EInfoSetError("'" + code + "' is not a valid integer value");
    }
    return value;
}

int ChoiceOfCode(const std::string& code) {
    // Code "3" becomes item 2. Code "10" would be item 9, which stands for no row, so it counts as
    // a result to keep, as "0" does.
    const int item = ResultCode(code) - 1;
    return item >= 0 && item < kNoAssessment ? item : kStoredResultKept;
}

std::size_t PositionOfYear(const std::vector<int>& years, const std::string& year) {
    // Compares as text, so a stored year with a blank or other extra character matches none.
    // Without a match the result is the size of the list, which callers must test before indexing.
    const auto found = std::find_if(years.begin(), years.end(),
                                    [&year](int shown) { return std::to_string(shown) == year; });
    return static_cast<std::size_t>(found - years.begin());
}

// The caption of the stored result: its item, or the code table's caption for another code.
std::string ResultCaption(const TCommonStru& set) {
    const TFieldInfo& result = set.FieldByName(kResult);
    const std::string& code = result.GetValue();
    // Stops before the last item, so a stored "10" takes its caption from the code table. Codes
    // are compared as text here, and one that is not a number does not throw.
    for (std::size_t item = 0; item < static_cast<std::size_t>(kNoAssessment); ++item) {
        if (code == std::to_string(item + 1)) {
            return std::string(kAssessmentItems[item]);
        }
    }
    return result.GetDisplayText();
}

} // namespace

std::vector<int> AssessmentYears(int currentYear) {
    std::vector<int> years;
    for (int year = kFirstAssessmentYear; year <= currentYear; ++year) {
        years.push_back(year);
    }
    return years;
}

int AssessmentGridRows(int yearCount) {
    // Rounds up: 7 years give 12 / 6 = 2 rows, 6 give 1, and none give 0.
    return (yearCount + kAssessmentYearsPerRow - 1) / kAssessmentYearsPerRow;
}

std::vector<int> LoadAssessmentChoices(TCommonStru& assessments, const std::vector<int>& years) {
    std::vector<int> choices(years.size(), kNoAssessment);
    std::vector<bool> found(years.size(), false);
    for (int row = 0; row < assessments.RowCount(); ++row) {
        assessments.SetRowIndex(row);
        const std::size_t position = PositionOfYear(years, RowValue(assessments, kYear));
        // Later rows of a year already found are not converted, so a code there that is no integer
        // does not throw.
        if (position < years.size() && !found[position]) {
            found[position] = true;
            choices[position] = ChoiceOfCode(RowValue(assessments, kResult));
        }
    }
    assessments.First();
    return choices;
}

void StoreAssessmentChoices(TCommonStru& assessments, std::string_view personId,
                            const std::vector<int>& years, const std::vector<int>& choices) {
    int row = 0;
    while (row < assessments.RowCount()) {
        assessments.SetRowIndex(row);
        const std::size_t position = PositionOfYear(years, RowValue(assessments, kYear));
        // The size test must come first, as it guards the index into choices, which must be as
        // long as years.
        if (position < years.size() && choices[position] != kStoredResultKept) {
            assessments.DeleteRow(DeletedRows::Discard);
        } else {
            // Advances only when the row stays: after a deletion the next row has moved to the
            // same index and would be skipped.
            ++row;
        }
    }
    // Runs after the deletions, which would otherwise remove the new rows again, since they bear
    // the same years.
    for (std::size_t position = 0; position < years.size(); ++position) {
        const int choice = choices[position];
        // Passes over both special values: -1, whose row was kept above, and 9, whose rows are
        // gone and get no successor.
        if (choice < 0 || choice >= kNoAssessment) {
            continue;
        }
        assessments.Append();
        assessments.FieldByName(kPersonKey).SetValue(std::string(personId));
        assessments.FieldByName(kAssessmentKey).SetValue(TStringHelper::NewId());
        assessments.FieldByName(kYear).SetValue(std::to_string(years[position]));
        // The reverse of ChoiceOfCode: item 0 is stored as "1".
        assessments.FieldByName(kResult).SetValue(std::to_string(choice + 1));
        assessments.PostRow();
    }
    assessments.First();
}

std::string ComposeAssessmentSummary(TCommonStru& assessments) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int row = 0; row < assessments.RowCount(); ++row) {
        assessments.SetRowIndex(row);
        std::string year = RowValue(assessments, kYear);
        if (!year.empty()) {
            entries.emplace_back(std::move(year), ResultCaption(assessments));
        }
    }
    assessments.First();
    if (entries.empty()) {
        return "无";
    }
    // Sorts by the year alone, so rows of the same year keep their order in the set.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t first =
        entries.size() > kYearsInSummary ? entries.size() - kYearsInSummary : 0;
    std::string text;
    for (std::size_t i = first; i < entries.size(); ++i) {
        if (!text.empty()) {
            text += "；";
        }
        text += entries[i].first + "年考核" + entries[i].second;
    }
    return text;
}

int ScrollAfterWheel(int position, int wheelDelta) {
    // The result is not limited to the scroll range: position 10 and a delta of 120 give -20.
    return position - wheelDelta / 4;
}

} // namespace osmir::edit
