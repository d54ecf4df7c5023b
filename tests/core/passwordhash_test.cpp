// The stored password form: salted hashes, and readable values of older databases.
#include "base/passwordhash.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

TEST(PasswordHash, HashIsSaltedAndVerifiesOnlyTheExactText) {
    const std::string first = HashPassword(" 密码 ");
    const std::string second = HashPassword(" 密码 ");
    EXPECT_TRUE(IsPasswordHash(first));
    EXPECT_NE(first, second); // a fresh salt each time
    EXPECT_EQ(first.find("密码"), std::string::npos);
    EXPECT_TRUE(PasswordMatches(first, " 密码 "));
    EXPECT_TRUE(PasswordMatches(second, " 密码 "));
    EXPECT_FALSE(PasswordMatches(first, "密码")); // blanks are part of the password
    EXPECT_FALSE(PasswordMatches(first, ""));
}

TEST(PasswordHash, EmptyPasswordHashesAndMatchesOnlyEmpty) {
    const std::string hash = HashPassword("");
    EXPECT_TRUE(PasswordMatches(hash, ""));
    EXPECT_FALSE(PasswordMatches(hash, " "));
}

TEST(PasswordHash, ReadableStoredValueIsComparedAsText) {
    EXPECT_FALSE(IsPasswordHash("secret"));
    EXPECT_TRUE(PasswordMatches("secret", "secret"));
    EXPECT_FALSE(PasswordMatches("secret", "secret "));
    EXPECT_TRUE(PasswordMatches("", ""));
    EXPECT_FALSE(PasswordMatches("$argon2id$broken", "anything"));
}

} // namespace
} // namespace osmir
