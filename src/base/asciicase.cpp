// Letter case of ASCII text.
#include "base/asciicase.h"

#include <algorithm>

namespace osmir {

// Folds case byte by byte without consulting the locale, on copies of the same length or, when
// comparing, on the bytes in place.
std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperAsciiChar);
    return upper;
}

bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    // Texts of different lengths are unequal; two empty texts are equal.
    return std::ranges::equal(
        left, right, [](char a, char b) { return UpperAsciiChar(a) == UpperAsciiChar(b); });
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace osmir
