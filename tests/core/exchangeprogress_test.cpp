// Progress in persons: stages sharing the work, reported only when the count changes.
#include "exchange/exchangeprogress.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace osmir {
namespace {

using Reports = std::vector<std::pair<int, int>>;

TEST(ExchangeProgress, StagesShareTheWorkAndTheCountNeverGoesBack) {
    Reports reports;
    TExchangeProgress progress(
        [&reports](int done, int total) { reports.emplace_back(done, total); });
    progress.BeginStage(0.2);
    progress.Advance(0.5); // nothing: the total is not known yet
    progress.SetTotal(10);
    progress.Advance(1.0);
    progress.BeginStage(0.8);
    progress.Advance(0.5);
    progress.Advance(0.25); // behind what was reported
    progress.Advance(0.5);  // no change
    progress.Finish();
    EXPECT_EQ(reports, (Reports{{1, 10}, {2, 10}, {6, 10}, {10, 10}}));
}

TEST(ExchangeProgress, NoPersonsReportsZeroOfZeroAndAnEmptyCallbackIsQuiet) {
    Reports reports;
    TExchangeProgress progress(
        [&reports](int done, int total) { reports.emplace_back(done, total); });
    progress.SetTotal(0);
    progress.Finish();
    EXPECT_EQ(reports, (Reports{{0, 0}}));

    TExchangeProgress quiet(nullptr);
    quiet.SetTotal(3);
    quiet.Finish();
}

TEST(ExchangeProgress, AdvancesBeforeTheTotalGoToThePendingCallbackOnly) {
    Reports reports;
    int pending = 0;
    TExchangeProgress progress(
        [&reports](int done, int total) { reports.emplace_back(done, total); },
        [&pending] { ++pending; });
    progress.BeginStage(0.5);
    const TFileProgress file = progress.FileProgress();
    file(1, 4);
    file(2, 4);
    EXPECT_EQ(pending, 3); // the stage's beginning and both blocks
    EXPECT_TRUE(reports.empty());
    progress.SetTotal(4);
    progress.BeginStage(0.5);
    progress.Finish();
    EXPECT_EQ(pending, 3);
    EXPECT_EQ(reports, (Reports{{1, 4}, {2, 4}, {4, 4}}));
}

} // namespace
} // namespace osmir
