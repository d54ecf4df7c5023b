// Person keys of a package are outside input, and a person key later names the person's photo
// file: only a key in the identifier form (36 characters, hexadecimal digits in groups of
// 8-4-4-4-12 joined by "-") may reach the database unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace osmir {

class TCommonStru;

class TPersonKeyCheck {
public:
    TPersonKeyCheck() = delete;

    // Hexadecimal digits of either case are accepted; nothing else, no braces.
    static bool IsWellFormed(std::string_view key);
    // The first person key (A0000) among the set's rows that is not well formed; none when every
    // one is, or when the set has no person key.
    static std::optional<std::string> FindMalformed(const TCommonStru& set);
};

} // namespace osmir
