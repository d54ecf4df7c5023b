// The stored form of the login password: a salted argon2id hash.
#include "base/passwordhash.h"

#include "base/osmirerror.h"

#include <sodium.h>

namespace osmir {

namespace {
// A new password becomes a self-contained hash string; a typed one is verified against such a
// string or, when the stored value lacks the prefix, compared with it directly. Hashing and
// verifying both start libsodium first, while the direct comparison does not need it.
void InitialiseSodium() {
    // The static keeps the first result, so after a failed start later calls throw without trying
    // again.
    static const bool initialised = sodium_init() >= 0;
    if (!initialised) {
        throw EOsmirError("the password hashing library cannot start");
    }
}

constexpr std::string_view kHashPrefix = "$argon2id$";
} // namespace

std::string HashPassword(std::string_view password) {
    InitialiseSodium();
    char hash[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw EOsmirError("the password cannot be hashed: out of memory");
    }
    return hash;
}

bool IsPasswordHash(std::string_view stored) {
    return stored.starts_with(kHashPrefix);
}

bool PasswordMatches(std::string_view stored, std::string_view typed) {
    if (!IsPasswordHash(stored)) {
        return stored == typed;
    }
    InitialiseSodium();
    // libsodium wants a zero-terminated hash string.
    const std::string hash(stored);
    return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

} // namespace osmir
