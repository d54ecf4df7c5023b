// Progress of an exchange operation in persons. The work runs in stages (reading the database,
// compressing the file, inserting the rows...), each taking a known share of the whole; the
// share done so far, applied to the package's persons, is what the caller is told.
#pragma once

#include "model/fileprogress.h"

#include <functional>

namespace osmir {

class TExchangeProgress {
public:
    using TCallback = std::function<void(int done, int total)>;
    using TPendingCallback = std::function<void()>;

    // An empty callback makes every call a no-op. `pending` hears of every advance made before
    // the total is known.
    explicit TExchangeProgress(TCallback callback, TPendingCallback pending = nullptr);

    // The persons of the operation; nothing is reported before they are known.
    void SetTotal(int persons);
    // Ends the stage that runs (as done) and begins the next, which takes `share` of the work.
    void BeginStage(double share);
    // How far the running stage is, from 0 to 1.
    void Advance(double stageFraction);
    // All persons done.
    void Finish();

    // Advances the running stage as a file's text is read or written.
    TFileProgress FileProgress();

private:
    void Report(double fraction);

    TCallback callback_;
    TPendingCallback pending_;
    int total_ = -1;
    double stageStart_ = 0;
    double stageShare_ = 0;
    double fraction_ = 0;
    int reported_ = -1;
};

} // namespace osmir
