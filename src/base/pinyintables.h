// The fixed tables behind the pinyin initials; the data is generated into pinyintables.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace osmir::pinyin {

// GB2312 rows 0xB0..0xF7, 94 cells each: the cell of GBK bytes hi, lo has index
// (hi - 0xB0) * 94 + (lo - 0xA1).
inline constexpr std::size_t kCellsPerRow = 94;
inline constexpr std::size_t kCellCount = 72 * kCellsPerRow;
// The first-level characters (ordered by reading) fill the cells before this index.
inline constexpr std::size_t kFirstLevelCount = 3755;

// The character of each cell; 0 for the five unassigned cells at the end of row 0xD7.
extern const std::array<char32_t, kCellCount> kCellCodePoints;
// The upper-case initial of each cell's reading; "?" for the unassigned cells.
extern const std::string_view kCellInitials;

struct TraditionalPair {
    char32_t traditional;
    char32_t simplified;
};

// One pair per first-level character except two, in GB2312 order; a character without a distinct
// traditional form is paired with itself.
inline constexpr std::size_t kTraditionalPairCount = 3753;
extern const std::array<TraditionalPair, kTraditionalPairCount> kTraditionalPairs;

} // namespace osmir::pinyin
