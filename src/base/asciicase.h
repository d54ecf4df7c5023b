// Letter case of ASCII text: codes, table names and keys are ASCII, so folding A-Z is enough;
// every other byte (also of UTF-8 characters) stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace osmir {

constexpr char UpperAsciiChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right);

} // namespace osmir
