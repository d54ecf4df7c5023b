// How the set handlers tell the user what a rule refused: the core shows nothing itself, the
// host (the registration form, a command, a test) implements this.
#pragma once

#include <string>
#include <string_view>

namespace osmir::edit {

class TSheetMessages {
public:
    // The caption of every rule message box.
    static constexpr std::string_view kCaption = "提示";

    TSheetMessages() = default;
    virtual ~TSheetMessages() = default;
    TSheetMessages(const TSheetMessages&) = delete;
    TSheetMessages& operator=(const TSheetMessages&) = delete;

    // A message box with the text, kCaption and an OK button.
    virtual void ShowError(const std::string& text) = 0;
};

} // namespace osmir::edit
