// Tests of cell texts shared by the record rules.
#include "edit/celltexts.h"

#include "base/datehelper.h"
#include "base/texthelpers.h"

#include <algorithm>

namespace osmir::edit {

namespace {

// Tests and measures cell texts; the character functions work on UTF-8 by telling continuation
// bytes from the bytes that start a character.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

} // namespace

bool IsBlank(std::string_view text) {
    return TrimBlanks(text).empty();
}

bool IsMalformedDate(std::string_view text) {
    return TDateHelper::CheckDate(text, true) == -1;
}

bool IsPastDate(std::string_view text) {
    return TDateHelper::CheckDate(text, true) == 0;
}

std::string WithoutLastCharacter(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsContinuationByte(text[end - 1])) {
        --end;
    }
    // The loop stops just behind the lead byte, which is dropped too: "a" plus a three-byte
    // character goes from end 4 to 2 and leaves "a".
    return std::string(text.substr(0, end == 0 ? 0 : end - 1));
}

int CharacterCount(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

} // namespace osmir::edit
