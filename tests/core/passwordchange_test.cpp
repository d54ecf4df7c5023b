// The password change's checks, one at a time and in their order when several fail, on texts
// taken as typed; and the storing of the new password on a real database.
#include "base/passwordhash.h"
#include "shell/passwordchange.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {

// The test library finds this by argument-dependent lookup, so it must stay in the namespace of
// the refusal type and outside the unnamed one below. The focus is printed as the number of its
// enumerator.
void PrintTo(const TPasswordChangeRefusal& refusal, std::ostream* out) {
    *out << "focus " << static_cast<int>(refusal.focus) << " \"" << refusal.message << '"';
}

namespace {

using enum TPasswordChangeField;

// Blanks on both sides make trimming visible: a check that trimmed its input would accept "old
// pw", which the table expects to be refused.
constexpr std::string_view kStored = " old pw ";

// The rows together fix the order: old password empty, new one empty, repeat empty, repeat
// different, old password wrong. With "wrong", "a" and "b" the last two both fail, and the
// difference is reported.
TEST(PasswordChange, EachCheckAloneAndTheFirstFailingOneWins) {
    struct Case {
        std::string_view what;
        std::string_view oldPassword;
        std::string_view newPassword;
        std::string_view newPasswordAgain;
        // Without a value when the change is allowed.
        std::optional<TPasswordChangeRefusal> refusal;
    };
    const TPasswordChangeRefusal noOld{OldPassword, "请输入旧密码！"};
    const TPasswordChangeRefusal noNew{NewPassword, "请输入新密码！"};
    const TPasswordChangeRefusal noAgain{NewPasswordAgain, "请再次输入新密码！"};
    // Puts the focus on the same field as the missing repeat, so only the message tells the two
    // apart.
    const TPasswordChangeRefusal differ{NewPasswordAgain, "两次输入的新密码不一致，请重新输入！"};
    const TPasswordChangeRefusal wrongOld{OldPassword, "旧密码输入错误，请重新输入！"};
    const Case cases[] = {
        {"all pass", kStored, "new", "new", std::nullopt},
        {"blank new password is a password", kStored, " ", " ", std::nullopt},
        {"old empty", "", "new", "new", noOld},
        {"new empty", kStored, "", "new", noNew},
        {"repeat empty", kStored, "new", "", noAgain},
        {"repeat differs", kStored, "new", "New", differ},
        {"repeat differs by a blank", kStored, "new", "new ", differ},
        {"old wrong", "wrong", "new", "new", wrongOld},
        {"old without its blanks is wrong", "old pw", "new", "new", wrongOld},
        {"old blank is not empty", " ", "new", "new", wrongOld},
        {"all empty: the old first", "", "", "", noOld},
        {"old empty before a difference", "", "a", "b", noOld},
        {"new empty before repeat empty", kStored, "", "", noNew},
        {"new empty before the old wrong", "wrong", "", "new", noNew},
        {"repeat empty before the old wrong", "wrong", "new", "", noAgain},
        {"difference before the old wrong", "wrong", "a", "b", differ},
    };
    for (const Case& c : cases) {
        // Stands in for the comparison with the stored password and is exact, blanks included.
        const auto refusal =
            CheckPasswordChange(c.oldPassword, c.newPassword, c.newPasswordAgain,
                                [](std::string_view old) { return old == kStored; });
        EXPECT_EQ(refusal, c.refusal) << c.what;
    }
}

// The check here accepts everything and records what it was given, so the first three refusals can
// come only from the other checks.
TEST(PasswordChange, TheOldPasswordIsCheckedOnlyWhenTheOtherChecksPass) {
    std::vector<std::string> checked;
    const TPasswordCheck recordingCheck = [&checked](std::string_view old) {
        checked.emplace_back(old);
        return true;
    };
    EXPECT_TRUE(CheckPasswordChange("old", "", "x", recordingCheck).has_value());
    EXPECT_TRUE(CheckPasswordChange("old", "x", "", recordingCheck).has_value());
    EXPECT_TRUE(CheckPasswordChange("old", "x", "y", recordingCheck).has_value());
    EXPECT_TRUE(checked.empty());
    EXPECT_FALSE(CheckPasswordChange(" old", "x", "x", recordingCheck).has_value());
    // Exactly one call, with the leading blank still there: the text reaches the check as typed.
    EXPECT_EQ(checked, std::vector<std::string>{" old"});
}

// Reads the column directly instead of asking the module, to see what was really written.
std::string StoredAdminPassword(TSQLiteDatabase& database) {
    return database.QueryText("select spassword from user_log where sname = 'admin'");
}

TEST(PasswordChange, StoresTheHashOfTheNewPassword) {
    test::ScratchDatabase scratch;
    // No value means the new password was stored.
    EXPECT_EQ(StoreNewPassword(scratch.Module(), test::ScratchDatabase::kAdminPassword, " new pw "),
              std::nullopt);
    const std::string stored = StoredAdminPassword(scratch.Database());
    EXPECT_TRUE(IsPasswordHash(stored));
    // The search leaves out the outer blanks, so it would also find the password if it had been
    // stored trimmed.
    EXPECT_EQ(stored.find("new pw"), std::string::npos);
    EXPECT_TRUE(scratch.Module().CheckPassword(" new pw "));
    EXPECT_FALSE(scratch.Module().CheckPassword("new pw"));
    EXPECT_FALSE(scratch.Module().CheckPassword(test::ScratchDatabase::kAdminPassword));
}

// Covers two ways to fail: an update that finds no admin row, and one that the database itself
// refuses. The message is the same for both, and the cause tells them apart.
TEST(PasswordChange, AFailureToStoreIsReportedWithItsCause) {
    test::ScratchDatabase scratch;
    TSQLiteDatabase& database = scratch.Database();
    // With the admin renamed there is no row left for the new password, and the cause has to name
    // the missing user.
    database.Execute("update user_log set sname = 'clerk' where sname = 'admin'");
    const auto noAdmin =
        StoreNewPassword(scratch.Module(), test::ScratchDatabase::kAdminPassword, "new");
    ASSERT_TRUE(noAdmin.has_value());
    EXPECT_EQ(noAdmin->message, "密码修改失败！");
    EXPECT_NE(noAdmin->cause.find("'admin'"), std::string::npos) << noAdmin->cause;

    // The name must be restored before the trigger exists, because the trigger aborts every update
    // of this table, this one included.
    database.Execute("update user_log set sname = 'admin' where sname = 'clerk'");
    database.Execute("create trigger refuse before update on user_log "
                     "begin select raise(abort, 'updates refused'); end");
    const auto thrown =
        StoreNewPassword(scratch.Module(), test::ScratchDatabase::kAdminPassword, "new");
    ASSERT_TRUE(thrown.has_value());
    EXPECT_EQ(thrown->message, "密码修改失败！");
    EXPECT_NE(thrown->cause.find("updates refused"), std::string::npos) << thrown->cause;
    // The refused update must leave the old password valid.
    EXPECT_TRUE(scratch.Module().CheckPassword(test::ScratchDatabase::kAdminPassword));
}

} // namespace
} // namespace osmir
