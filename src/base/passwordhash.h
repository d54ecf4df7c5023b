// The stored form of the login password: a salted argon2id hash in libsodium's
// self-describing text form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash").
#pragma once

#include <string>
#include <string_view>

namespace osmir {

// Hashes the password with a fresh random salt.
std::string HashPassword(std::string_view password);

// True when the stored value is in the hash form (as opposed to a readable password that an
// older database may hold).
bool IsPasswordHash(std::string_view stored);

// True when the typed text matches the stored value: verified against the hash for the hash
// form, compared as text for a readable value.
bool PasswordMatches(std::string_view stored, std::string_view typed);

} // namespace osmir
