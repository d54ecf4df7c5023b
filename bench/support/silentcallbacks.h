// The registration form's host for the benchmarks: it answers no question (No, Cancel), shows
// nothing and keeps the last refusal, so that a benchmark can say why a step failed.
#pragma once

#include "edit/registrationcallbacks.h"

#include <string>

namespace osmir::bench {

class SilentCallbacks final : public edit::TRegistrationCallbacks {
public:
    bool AskYesNo(const edit::TFormPrompt& /*question*/) override { return false; }
    edit::TFormAnswer AskYesNoCancel(const edit::TFormPrompt& /*question*/) override {
        return edit::TFormAnswer::Cancel;
    }
    void ShowMessage(const edit::TFormPrompt& /*message*/) override {}
    void ShowError(const edit::TFormPrompt& message, const std::string& /*details*/) override {
        lastError = message.text;
    }

    std::string lastError;
};

} // namespace osmir::bench
