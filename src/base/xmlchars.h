// The characters that an XML 1.0 document cannot carry, neither as themselves nor as character
// references: NUL, the control characters other than tab, line feed and carriage return
// (U+0001–U+0008, U+000B, U+000C, U+000E–U+001F), and the non-characters U+FFFE and U+FFFF.
// A value holding one would make a package that a standard XML reader refuses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace osmir {

// True when the code point is one of them.
bool IsXmlForbiddenChar(char32_t codePoint);

// True when the UTF-8 text holds one of them.
bool HasXmlForbiddenChars(std::string_view text);

// Removes each of them from the UTF-8 text, everything else staying as it is; returns how many
// were removed.
std::size_t StripXmlForbiddenChars(std::string& text);

} // namespace osmir
