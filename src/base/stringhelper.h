// String utilities shared by the whole program: base64, fresh identifiers, number and digit
// tests, and substrings counted the way field lengths are counted.
#pragma once

#include <string>
#include <string_view>

namespace osmir {

class TStringHelper {
public:
    TStringHelper() = delete;

    // Standard base64 (RFC 4648 alphabet, "=" padding). Characters outside the alphabet, line
    // breaks included, are skipped. Throws std::invalid_argument when the alphabet characters
    // leave a single one over at the end, which no byte can be made of.
    static std::string Base64Decode(std::string_view text);
    // Standard base64 with "=" padding and CR LF after every 76 output characters, also after
    // the last line when it is exactly 76 characters long.
    static std::string Base64Encode(std::string_view bytes);

    // A new random (version 4) GUID: 36 upper-case characters in groups of 8-4-4-4-12 joined
    // by "-", without braces.
    static std::string NewId();

    // True when the whole text is a decimal 32-bit signed integer with an optional sign;
    // no blanks, no other notation.
    static bool IsInteger(std::string_view text);
    // True when the text, without blanks at both ends, consists of "0".."9" only; an empty or
    // all-blank text passes.
    static bool IsDigits(std::string_view text);

    // The part of the text from the 1-based position `start`, `count` long, with positions and
    // count measured in the text's GBK bytes (a non-ASCII character counts two). A character
    // that the range cuts in half is left out. A start below 1 counts as 1.
    static std::string Mid(std::string_view text, int start, int count);
};

} // namespace osmir
