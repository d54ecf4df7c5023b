// Pinyin initials from the fixed tables: one hashed lookup and one table access per character.
#include "base/pinyin.h"

#include "base/pinyintables.h"
#include "base/textcodec.h"

#include <cstdint>
#include <unordered_map>

namespace osmir {
namespace {

constexpr char32_t kFullWidthUpperA = 0xFF21;
constexpr char32_t kFullWidthLowerA = 0xFF41;
constexpr char32_t kLettersInAlphabet = 26;

bool InAlphabetFrom(char32_t code, char32_t first) {
    return code >= first && code < first + kLettersInAlphabet;
}

char LetterAt(char32_t code, char32_t first) {
    return static_cast<char>('A' + (code - first));
}

// Cell of the initials table for each character that has one. A traditional form leads to the
// cell of its simplified form (the first pair that lists it wins), also when the traditional
// form is a GB2312 character itself; any other GB2312 character leads to its own cell.
using CellMap = std::unordered_map<char32_t, std::uint16_t>;

CellMap BuildCellMap() {
    CellMap ownCell;
    for (std::size_t index = 0; index < pinyin::kCellCount; ++index) {
        if (pinyin::kCellCodePoints[index] != 0) {
            ownCell.emplace(pinyin::kCellCodePoints[index], static_cast<std::uint16_t>(index));
        }
    }
    CellMap cells;
    for (const auto& pair : pinyin::kTraditionalPairs) {
        cells.emplace(pair.traditional, ownCell.at(pair.simplified));
    }
    cells.merge(ownCell); // keeps the entries of traditional forms
    return cells;
}

const CellMap& Cells() {
    static const CellMap cells = BuildCellMap();
    return cells;
}

// The initial of one character, or 0 when it has none.
char InitialOf(char32_t code) {
    if (code < 0x80) {
        if (InAlphabetFrom(code, U'A')) {
            return static_cast<char>(code);
        }
        return InAlphabetFrom(code, U'a') ? LetterAt(code, U'a') : '\0';
    }
    if (InAlphabetFrom(code, kFullWidthUpperA)) {
        return LetterAt(code, kFullWidthUpperA);
    }
    if (InAlphabetFrom(code, kFullWidthLowerA)) {
        return LetterAt(code, kFullWidthLowerA);
    }
    const auto found = Cells().find(code);
    return found == Cells().end() ? '\0' : pinyin::kCellInitials[found->second];
}

} // namespace

std::string GetPinyinInitials(std::string_view utf8Text) {
    std::string initials;
    std::size_t position = 0;
    while (position < utf8Text.size()) {
        const char initial = InitialOf(NextCodePoint(utf8Text, position));
        if (initial != '\0') {
            initials += initial;
        }
    }
    return initials;
}

} // namespace osmir
