// The registration form's save checks run on stored persons without a window and without
// storing anything: each person is opened into the sheet as the form opens them, and the checks
// and reading of the save run on it in the save order.
#pragma once

#include "base/apppaths.h"
#include "edit/registrationcallbacks.h"
#include "edit/registrationsheet.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace osmir {
class TOpenCodeStru;
class TdtmSQL;
} // namespace osmir

namespace osmir::edit {

// The first rule that refused a person: the cell the form's cursor goes to (its name without
// "@") and the message the form shows.
struct TPersonRefusal {
    std::string personId;
    std::string name; // the text of the name cell
    std::string cell;
    std::string message;
    friend bool operator==(const TPersonRefusal&, const TPersonRefusal&) = default;
};

class TRegistrationCheck final : private TRegistrationCallbacks {
public:
    // The form leaves the photo files of the program folder alone.
    TRegistrationCheck(const AppPaths& paths, TdtmSQL& dataModule, TOpenCodeStru& codeTables);

    // None when every check passes.
    std::optional<TPersonRefusal> Check(const std::string& personId);
    // Every person in turn, the refusals in the persons' order; `progress`, when given, hears
    // (done, total) before the first person and after each.
    std::vector<TPersonRefusal> CheckPersons(const std::vector<std::string>& personIds,
                                             const std::function<void(int, int)>& progress);

private:
    // The form asks nothing while it opens a person and checks it; only refusals are kept.
    bool AskYesNo(const TFormPrompt& question) override;
    TFormAnswer AskYesNoCancel(const TFormPrompt& question) override;
    void ShowMessage(const TFormPrompt& message) override;
    void ShowError(const TFormPrompt& message, const std::string& details) override;

    TRegistrationSheet form_;
    std::string refusal_;
};

} // namespace osmir::edit
