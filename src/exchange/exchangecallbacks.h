// The caller's side of an exchange operation: the core never asks the user anything itself, it
// puts each question to these callbacks and reports its progress through them.
#pragma once

#include "exchange/treecomparison.h"

#include <functional>
#include <string>

namespace osmir {

// A Yes/No question; the caption is that of the message box.
struct TQuestion {
    std::string Caption;
    std::string Text;
};

struct TExchangeCallbacks {
    // Answers a question: true for Yes. Unset: every question is answered No.
    std::function<bool(const TQuestion& question)> Ask;
    // Shows the organisation comparison: true to go on. Unset: cancelled.
    std::function<bool(const TTreeComparison& comparison)> Compare;
    // Persons done of persons total, as the work advances. Unset: nothing is reported.
    std::function<void(int done, int total)> Progress;
    // The work advances while its persons are not known yet (a package file being read), so
    // that a window can keep repainting. Unset: nothing is reported.
    std::function<void()> Pending;

    bool Confirm(const TQuestion& question) const { return Ask && Ask(question); }
    bool GoOn(const TTreeComparison& comparison) const { return Compare && Compare(comparison); }
};

} // namespace osmir
