// Progress of an exchange operation in persons.
#include "exchange/exchangeprogress.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace osmir {

// Turns the progress of weighted stages into a count of persons. Every step ends in Report, which
// keeps the highest fraction seen and calls the pending callback until SetTotal has given a total,
// and the count callback from then on.
TExchangeProgress::TExchangeProgress(TCallback callback, TPendingCallback pending)
    : callback_(std::move(callback)), pending_(std::move(pending)) {}

void TExchangeProgress::SetTotal(int persons) {
    total_ = std::max(0, persons);
    // Makes the next Report speak even for an unchanged count. Work done earlier counts: at
    // fraction 0.25, a total of 40 starts at 10.
    reported_ = -1;
    Report(fraction_);
}

void TExchangeProgress::BeginStage(double share) {
    stageStart_ = std::min(1.0, stageStart_ + stageShare_);
    stageShare_ = std::max(0.0, share);
    Report(stageStart_);
}

void TExchangeProgress::Advance(double stageFraction) {
    Report(stageStart_ + stageShare_ * std::clamp(stageFraction, 0.0, 1.0));
}

void TExchangeProgress::Finish() {
    Report(1.0);
}

TFileProgress TExchangeProgress::FileProgress() {
    // Holds this, so the progress object must outlive the returned function.
    return [this](std::size_t done, std::size_t total) {
        Advance(total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total));
    };
}

// Only a change of the person count is reported, and the count never goes back.
void TExchangeProgress::Report(double fraction) {
    fraction_ = std::clamp(std::max(fraction_, fraction), 0.0, 1.0);
    if (total_ < 0) {
        if (pending_) {
            pending_();
        }
        return;
    }
    if (!callback_) {
        return;
    }
    const int done = static_cast<int>(std::floor(fraction_ * total_));
    if (done != reported_) {
        reported_ = done;
        callback_(done, total_);
    }
}

} // namespace osmir
