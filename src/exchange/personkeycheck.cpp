// The form of person keys in received packages.
#include "exchange/personkeycheck.h"

#include "model/commonstru.h"
#include "model/setcodes.h"

#include <algorithm>
#include <array>

namespace osmir {

namespace {

// Tests person keys character by character against a fixed layout, and searches a set's rows for
// the first key that fails.
constexpr std::size_t kKeyLength = 36;
// Zero-based places of the dashes: 8 digits fill 0 to 7, and each group of 4 moves the next dash
// on by 5, which leaves 24 to 35 for the last 12.
constexpr std::array<std::size_t, 4> kDashes = {8, 13, 18, 23};

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

bool TPersonKeyCheck::IsWellFormed(std::string_view key) {
    if (key.size() != kKeyLength) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const bool dash = std::find(kDashes.begin(), kDashes.end(), i) != kDashes.end();
        if (dash ? key[i] != '-' : !IsHexDigit(key[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> TPersonKeyCheck::FindMalformed(const TCommonStru& set) {
    const TFieldInfo* key = set.FindField(kPersonKey);
    if (key == nullptr) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(key->Index());
    for (int r = 0; r < set.RowCount(); ++r) {
        const std::string& value = set.GetRow(r).Values[index].Value;
        if (!IsWellFormed(value)) {
            // An empty key is malformed too and comes back as an empty string, so callers must
            // test whether there is a result, not whether its text is empty.
            return value;
        }
    }
    return std::nullopt;
}

} // namespace osmir
