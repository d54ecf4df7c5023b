// Letter case of ASCII text.
#include "store/asciicase.h"

#include <algorithm>

namespace osmir {

// Both functions pass chars through UpperAsciiChar, one to fill a copy, the other while comparing
// in place, where texts of different length are unequal.
std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperAsciiChar);
    return upper;
}

bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(
        left, right, [](char a, char b) { return UpperAsciiChar(a) == UpperAsciiChar(b); });
}

} // namespace osmir
