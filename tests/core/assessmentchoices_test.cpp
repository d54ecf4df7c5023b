// The annual assessment dialog's decisions: the years offered up to the clock's year, six to a
// row; the choice each year shows; what saving does to the rows, keeping those of years not
// offered and results that are none of the items; the summary; the wheel's scroll step.
#include "edit/assessmentchoices.h"
#include "model/infoseterror.h"
#include "support/summarydocument.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace osmir {
namespace {

using edit::kNoAssessment;
using edit::kStoredResultKept;
using test::SummaryDocument;

// Drives the assessment dialog's rules on the assessments set of a test document. Rows go in
// through AddRow, loading turns them into one choice per offered year, storing writes the choices
// back as rows, and the summary is composed from the set. Years and choices are parallel vectors,
// so one position in both means the same year. A choice is a zero-based item, one less than the
// number stored in A6103, apart from the special values for no assessment and for a stored result
// that is kept.
TCommonStru& Assessments() {
    return SummaryDocument::Set(kAssessmentsSet);
}

// The choices of every offered year, "无" but where given.
std::vector<int> Choices(const std::vector<int>& years,
                         const std::vector<std::pair<int, int>>& given) {
    std::vector<int> choices(years.size(), kNoAssessment);
    for (const auto& [year, item] : given) {
        // The first offered year is 2006, so 2021 lands at position 15; at() throws for a year
        // beyond the offered ones.
        choices.at(static_cast<std::size_t>(year - edit::kFirstAssessmentYear)) = item;
    }
    return choices;
}

TEST(AssessmentYears, RunFromTheFirstYearToTheCurrentOneSixToARow) {
    const struct {
        int current;
        std::size_t years;
        // Eighteen years fill three rows exactly, the nineteenth opens a fourth, and a current
        // year before 2006 offers nothing.
        int rows;
    } cases[] = {{2026, 21, 4}, {2023, 18, 3}, {2024, 19, 4}, {2006, 1, 1}, {2005, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        const std::vector<int> years = edit::AssessmentYears(c.current);
        ASSERT_EQ(years.size(), c.years);
        if (!years.empty()) {
            EXPECT_EQ(years.front(), 2006);
            EXPECT_EQ(years.back(), c.current);
        }
        EXPECT_EQ(edit::AssessmentGridRows(static_cast<int>(years.size())), c.rows);
    }
}

TEST(AssessmentChoices, EachYearShowsTheResultOfItsFirstRow) {
    SummaryDocument person;
    SummaryDocument::AddRow(kAssessmentsSet, {{"A6101", "2021"}, {"A6103", "1"}});
    // A second row for 2021 with another result: the first row's 1 must win and show as item 0.
    SummaryDocument::AddRow(kAssessmentsSet, {{"A6101", "2021"}, {"A6103", "3"}});
    SummaryDocument::AddRow(kAssessmentsSet, {{"A6101", "2022"}, {"A6103", "9"}});
    // 12 matches no item, so the year shows the kept marker instead of an item.
    SummaryDocument::AddRow(kAssessmentsSet, {{"A6101", "2010"}, {"A6103", "12"}});
    // 2003 lies before the first offered year and must not appear in the choices.
    SummaryDocument::AddRow(kAssessmentsSet, {{"A6101", "2003"}, {"A6103", "2"}});
    const std::vector<int> years = edit::AssessmentYears(2026);
    const std::vector<int> choices = edit::LoadAssessmentChoices(Assessments(), years);
    EXPECT_EQ(choices, Choices(years, {{2021, 0}, {2022, 8}, {2010, kStoredResultKept}}));
    // Five rows were added, yet the set stands on its first row after loading.
    EXPECT_EQ(Assessments().RowIndex(), 0);
}

TEST(AssessmentChoices, AResultThatIsNoIntegerIsRefused) {
    SummaryDocument person;
    SummaryDocument::AddRow(kAssessmentsSet, {{"A6101", "2020"}, {"A6103", "A"}});
    EXPECT_THROW(edit::LoadAssessmentChoices(Assessments(), edit::AssessmentYears(2026)),
                 EInfoSetError);
}

TEST(AssessmentChoices, SavingReplacesTheOfferedYearsOnly) {
    SummaryDocument person;
    // Four rows for four cases: 2003 and 2030 are not offered, 2010 is offered but holds a result
    // that is no item, and 2021 is an ordinary row that the save may replace.
    SummaryDocument::AddRow(kAssessmentsSet,
                            {{kAssessmentKey, "OLD-2003"}, {"A6101", "2003"}, {"A6103", "3"}});
    SummaryDocument::AddRow(kAssessmentsSet,
                            {{kAssessmentKey, "OLD-2010"}, {"A6101", "2010"}, {"A6103", "12"}});
    SummaryDocument::AddRow(kAssessmentsSet,
                            {{kAssessmentKey, "OLD-2021"}, {"A6101", "2021"}, {"A6103", "1"}});
    SummaryDocument::AddRow(kAssessmentsSet,
                            {{kAssessmentKey, "OLD-2030"}, {"A6101", "2030"}, {"A6103", "2"}});
    const std::vector<int> years = edit::AssessmentYears(2026);
    std::vector<int> choices = edit::LoadAssessmentChoices(Assessments(), years);
    // 2021 loses its result and 2022, which had no row, gets item 1. 2010 keeps the marker that
    // loading gave it.
    choices.at(2021 - 2006) = kNoAssessment;
    choices.at(2022 - 2006) = 1;
    edit::StoreAssessmentChoices(Assessments(), test::kSummaryPersonId, years, choices);

    // The kept rows stay in their old order and the new one is appended, so 2022 comes after 2030.
    EXPECT_EQ(SummaryDocument::Column(kAssessmentsSet, "A6101"),
              (std::vector<std::string>{"2003", "2010", "2030", "2022"}));
    // Item 1 is stored as 2; the 12 of 2010 survives unchanged.
    EXPECT_EQ(SummaryDocument::Column(kAssessmentsSet, "A6103"),
              (std::vector<std::string>{"3", "12", "2", "2"}));
    const std::vector<std::string> keys = SummaryDocument::Column(kAssessmentsSet, kAssessmentKey);
    EXPECT_EQ(keys[0], "OLD-2003");
    EXPECT_EQ(keys[1], "OLD-2010");
    // The test supplied no key for the added row, so only the length of the one the save gave it
    // is checked.
    EXPECT_EQ(keys[3].size(), 36U);
    EXPECT_EQ(SummaryDocument::Column(kAssessmentsSet, kPersonKey).back(), test::kSummaryPersonId);
    // The save is accepted: cancelling the set's changes keeps it as it is.
    Assessments().CancelChanges();
    EXPECT_EQ(Assessments().RowCount(), 4);
}

TEST(AssessmentChoices, TheSummaryNamesTheLastThreeYears) {
    const struct {
        std::vector<std::pair<int, int>> chosen;
        const char* summary;
        int rows;
    } cases[] = {
        {{{2021, 0}, {2022, 1}, {2023, 0}, {2019, 2}},
         "2021年考核优秀；2022年考核称职；2023年考核优秀",
         4},
        {{{2019, 2}, {2008, 7}}, "2008年考核不定等次（试用期）；2019年考核合格", 2},
        {{}, "无", 0},
    };
    for (const auto& c : cases) {
        SummaryDocument person;
        const std::vector<int> years = edit::AssessmentYears(2026);
        edit::StoreAssessmentChoices(Assessments(), test::kSummaryPersonId, years,
                                     Choices(years, c.chosen));
        EXPECT_EQ(Assessments().RowCount(), c.rows);
        EXPECT_EQ(edit::ComposeAssessmentSummary(Assessments()), c.summary);
    }
}

TEST(AssessmentChoices, AKeptOlderYearTakesPartInTheSummary) {
    SummaryDocument person;
    // 2003 is not offered, so storing leaves the row alone; with 2025 that makes two years, and
    // both fit into the summary.
    SummaryDocument::AddRow(kAssessmentsSet, {{"A6101", "2003"}, {"A6103", "3"}});
    const std::vector<int> years = edit::AssessmentYears(2026);
    edit::StoreAssessmentChoices(Assessments(), test::kSummaryPersonId, years,
                                 Choices(years, {{2025, 0}}));
    EXPECT_EQ(edit::ComposeAssessmentSummary(Assessments()), "2003年考核合格；2025年考核优秀");
}

TEST(ScrollAfterWheel, AQuarterOfTheDeltaAgainstTheTurn) {
    EXPECT_EQ(edit::ScrollAfterWheel(100, 120), 70);
    EXPECT_EQ(edit::ScrollAfterWheel(100, -120), 130);
    // The quarter is cut towards zero: 7 / 4 moves by 1, and -7 / 4 below by 1 the other way, not
    // by 2.
    EXPECT_EQ(edit::ScrollAfterWheel(100, 7), 99);
    EXPECT_EQ(edit::ScrollAfterWheel(100, -7), 101);
}

} // namespace
} // namespace osmir
