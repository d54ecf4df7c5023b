// The registration form on the shipped template in a temporary program folder whose database
// holds a few synthetic persons, with the host's questions answered from a script.
#pragma once

#include "base/clock.h"
#include "datamodule/programmodel.h"
#include "edit/registrationcallbacks.h"
#include "edit/registrationsheet.h"
#include "sqlite/sqlitedatabase.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace osmir::test {

inline constexpr CivilDate kRegistrationToday{2025, 12, 31};

// Answers the questions from a script and records every prompt; a question the test did not
// script fails it.
class ScriptedCallbacks final : public edit::TRegistrationCallbacks {
public:
    bool AskYesNo(const edit::TFormPrompt& question) override;
    edit::TFormAnswer AskYesNoCancel(const edit::TFormPrompt& question) override;
    void ShowMessage(const edit::TFormPrompt& message) override { messages.push_back(message); }
    void ShowError(const edit::TFormPrompt& message, const std::string& /*details*/) override {
        errors.push_back(message);
    }

    std::deque<edit::TFormAnswer> answers;
    std::vector<edit::TFormPrompt> questions;
    std::vector<edit::TFormPrompt> messages;
    std::vector<edit::TFormPrompt> errors;

private:
    edit::TFormAnswer Answer(const edit::TFormPrompt& question);
};

// The persons of the database, by key.
std::vector<std::string> PersonIds(TSQLiteDatabase& database);

// A program folder whose database holds synthetic persons, the program model on it and the
// form; today is fixed.
class RegistrationForm : public ::testing::Test {
public:
    explicit RegistrationForm(int persons = 12);
    ~RegistrationForm() override;

protected:
    static TSQLiteDatabase& Database();

    TempProgramFolder folder;
    std::unique_ptr<TProgramModel> model;
    ScriptedCallbacks callbacks;
    std::optional<edit::TRegistrationSheet> form;
};

} // namespace osmir::test
