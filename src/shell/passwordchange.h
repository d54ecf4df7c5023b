// The password change: the checks of the three typed texts, in the order the operator meets
// them, and the storing of the new password once they pass.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace osmir {

class TdtmSQL;

// The edit of the password dialog that a refusal puts the focus in.
enum class TPasswordChangeField { OldPassword, NewPassword, NewPasswordAgain };

struct TPasswordChangeRefusal {
    TPasswordChangeField focus;
    std::string message;

    bool operator==(const TPasswordChangeRefusal&) const = default;
};

// Accepts or refuses a typed password.
using TPasswordCheck = std::function<bool(std::string_view)>;

// The first check that the texts fail, or none when all pass. The texts are compared as typed:
// blanks count, and only a text of no characters is empty. The old password is checked last,
// and only when the other checks pass.
std::optional<TPasswordChangeRefusal> CheckPasswordChange(std::string_view oldPassword,
                                                          std::string_view newPassword,
                                                          std::string_view newPasswordAgain,
                                                          const TPasswordCheck& checkOldPassword);

struct TPasswordStoreFailure {
    std::string message; // for the operator
    std::string cause;   // why, for the details
};

// Stores the new password in the 'admin' account after the checks passed; the failure, when the
// data module refuses it or throws, with its cause.
std::optional<TPasswordStoreFailure> StoreNewPassword(TdtmSQL& module, std::string_view oldPassword,
                                                      std::string_view newPassword);

} // namespace osmir
