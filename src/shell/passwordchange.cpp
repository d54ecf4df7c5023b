// The password change: the checks of the three typed texts and the storing of the new password.
#include "shell/passwordchange.h"

#include "base/errorchain.h"
#include "datamodule/dtmsql.h"

#include <exception>

namespace osmir {

// Changes the password in two steps that share no state. CheckPasswordChange judges the typed
// texts and names the first refusal together with the edit to return to; StoreNewPassword then
// hands the old and new password to the data module and turns a refusal or an exception into a
// failure value. The caller has to run them in this order, since the second step itself compares
// nothing.
std::optional<TPasswordChangeRefusal> CheckPasswordChange(std::string_view oldPassword,
                                                          std::string_view newPassword,
                                                          std::string_view newPasswordAgain,
                                                          const TPasswordCheck& checkOldPassword) {
    using enum TPasswordChangeField;
    if (oldPassword.empty()) {
        return TPasswordChangeRefusal{OldPassword, "请输入旧密码！"};
    }
    if (newPassword.empty()) {
        return TPasswordChangeRefusal{NewPassword, "请输入新密码！"};
    }
    if (newPasswordAgain.empty()) {
        return TPasswordChangeRefusal{NewPasswordAgain, "请再次输入新密码！"};
    }
    if (newPassword != newPasswordAgain) {
        return TPasswordChangeRefusal{NewPasswordAgain, "两次输入的新密码不一致，请重新输入！"};
    }
    // The check must hold a callable: an empty std::function would throw std::bad_function_call
    // here.
    if (!checkOldPassword(oldPassword)) {
        return TPasswordChangeRefusal{OldPassword, "旧密码输入错误，请重新输入！"};
    }
    return std::nullopt;
}

std::optional<TPasswordStoreFailure> StoreNewPassword(TdtmSQL& module, std::string_view oldPassword,
                                                      std::string_view newPassword) {
    static constexpr std::string_view kFailed = "密码修改失败！";
    // Exceptions derived from std::exception end here as a failure, with the operator's message
    // kept apart from the technical cause.
    try {
        if (module.ChangePassword(oldPassword, newPassword)) {
            return std::nullopt;
        }
        return TPasswordStoreFailure{std::string(kFailed),
                                     "the old password was not accepted, or the database has no "
                                     "account named 'admin' to store the new one in"};
    } catch (const std::exception& error) {
        return TPasswordStoreFailure{std::string(kFailed), DescribeError(error)};
    }
}

} // namespace osmir
