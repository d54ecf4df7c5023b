// The interval set behind the hidden rows: inserting joins touching intervals, erasing splits.
#include "edit/rowset.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace osmir::edit {
namespace {

TEST(RowSet, KeepsDisjointIntervalsThroughInsertsAndErases) {
    const struct {
        char op; // '+' insert, '-' erase
        int first;
        int last;
        bool changed;
        std::map<int, int> intervals;
    } steps[] = {
        {'+', 10, 20, true, {{10, 20}}},
        {'+', 30, 40, true, {{10, 20}, {30, 40}}},
        {'+', 21, 29, true, {{10, 40}}}, // fills the gap: one interval
        {'+', 12, 15, false, {{10, 40}}},
        {'-', 15, 15, true, {{10, 14}, {16, 40}}},
        {'+', 5, 9, true, {{5, 14}, {16, 40}}},   // touches from below
        {'+', 41, 41, true, {{5, 14}, {16, 41}}}, // touches from above
        {'-', 1, 4, false, {{5, 14}, {16, 41}}},
        {'-', 10, 20, true, {{5, 9}, {21, 41}}}, // across two intervals
        {'+', 1, 100, true, {{1, 100}}},         // swallows everything
        {'-', 1, 100, true, {}},
        {'+', INT_MAX - 1, INT_MAX, true, {{INT_MAX - 1, INT_MAX}}},
        {'+', 5, 4, false, {{INT_MAX - 1, INT_MAX}}},
    };
    TRowSet rows;
    for (const auto& step : steps) {
        const bool changed =
            step.op == '+' ? rows.Insert(step.first, step.last) : rows.Erase(step.first, step.last);
        EXPECT_EQ(changed, step.changed) << step.op << step.first << "-" << step.last;
        EXPECT_EQ(rows.Intervals(), step.intervals) << step.op << step.first << "-" << step.last;
    }
    EXPECT_TRUE(rows.Contains(INT_MAX));
    EXPECT_FALSE(rows.Contains(INT_MAX - 2));
    // The ends of int, where a neighbour is one past the range.
    EXPECT_TRUE(rows.Insert(INT_MIN, INT_MIN + 1));
    EXPECT_TRUE(rows.Insert(INT_MIN, INT_MAX));
    EXPECT_EQ(rows.Intervals(), (std::map<int, int>{{INT_MIN, INT_MAX}}));
    EXPECT_TRUE(rows.Erase(INT_MIN + 1, INT_MAX - 1));
    EXPECT_EQ(rows.Intervals(), (std::map<int, int>{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}));
}

TEST(RowSet, KeepUpToForgetsTheRowsAbove) {
    TRowSet rows;
    rows.Insert(3, 8);
    rows.Insert(12, 15);
    rows.KeepUpTo(5);
    EXPECT_EQ(rows.Intervals(), (std::map<int, int>{{3, 5}}));
    rows.KeepUpTo(INT_MAX);
    EXPECT_EQ(rows.Intervals(), (std::map<int, int>{{3, 5}}));
    rows.KeepUpTo(0);
    EXPECT_TRUE(rows.Empty());
}

} // namespace
} // namespace osmir::edit
