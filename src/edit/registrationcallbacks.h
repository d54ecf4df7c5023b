// The host's side of the registration form: the form's logic asks its questions and shows its
// messages through these, never itself, so that the window shows boxes, a command prints and a
// test records them.
#pragma once

#include <string>

namespace osmir::edit {

// A question or message as a box shows it: the caption and the text.
struct TFormPrompt {
    std::string caption;
    std::string text;
    friend bool operator==(const TFormPrompt&, const TFormPrompt&) = default;
};

enum class TFormAnswer { Yes, No, Cancel };

class TRegistrationCallbacks {
public:
    TRegistrationCallbacks() = default;
    virtual ~TRegistrationCallbacks() = default;
    TRegistrationCallbacks(const TRegistrationCallbacks&) = delete;
    TRegistrationCallbacks& operator=(const TRegistrationCallbacks&) = delete;

    // Yes and No buttons: true for Yes.
    virtual bool AskYesNo(const TFormPrompt& question) = 0;
    // Yes, No and Cancel buttons.
    virtual TFormAnswer AskYesNoCancel(const TFormPrompt& question) = 0;
    // A notice with an OK button.
    virtual void ShowMessage(const TFormPrompt& message) = 0;
    // A refusal or failure with an OK button; `details` holds the cause apart from the text the
    // user reads (empty for a rule's refusal).
    virtual void ShowError(const TFormPrompt& message, const std::string& details) = 0;
};

} // namespace osmir::edit
