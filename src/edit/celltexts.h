// The tests the record rules apply to cell texts: blank, and dates typed as "yyyymmdd" or
// "yyyymm".
#pragma once

#include <string>
#include <string_view>

namespace osmir::edit {

// Empty after trimming blanks.
bool IsBlank(std::string_view text);
// Not a valid "yyyymmdd" or "yyyymm".
bool IsMalformedDate(std::string_view text);
// A valid date before today.
bool IsPastDate(std::string_view text);
// The text without its last character (a whole UTF-8 sequence); empty stays empty.
std::string WithoutLastCharacter(std::string_view text);
// The number of characters (UTF-8 sequences) of the text.
int CharacterCount(std::string_view text);

} // namespace osmir::edit
