// Pinyin initials: the fixed tables, checked against the GBK codes iconv gives, and the key.
#include "base/pinyin.h"
#include "base/pinyintables.h"
#include "base/textcodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace osmir {
namespace {

using pinyin::kCellCodePoints;
using pinyin::kCellCount;
using pinyin::kCellInitials;
using pinyin::kCellsPerRow;
using pinyin::kTraditionalPairs;

// Index of the table cell of one character, from its GBK bytes as iconv encodes them.
std::size_t CellOf(std::string_view character) {
    // EXPECT_EQ records a wrong length but does not stop, so the bytes are read with at(), which
    // throws on a short string instead of reading past its end.
    const std::string gbk = Utf8ToGbk(character);
    EXPECT_EQ(gbk.size(), 2u) << character;
    const auto hi = static_cast<unsigned char>(gbk.at(0));
    const auto lo = static_cast<unsigned char>(gbk.at(1));
    // Rows start at lead byte 0xB0 and cells at trail byte 0xA1. The character must lie in the
    // table's rows: the subtraction is unsigned, and a smaller lead byte would wrap to a huge
    // index.
    return (hi - 0xB0u) * kCellsPerRow + (lo - 0xA1u);
}

// The reverse of CellOf. With 94 cells to a row, index 3760 is row 40, cell 0, which gives the
// bytes 0xD8 0xA1.
std::string GbkCellBytes(std::size_t index) {
    return {static_cast<char>(0xB0 + index / kCellsPerRow),
            static_cast<char>(0xA1 + index % kCellsPerRow)};
}

// All assigned cells are joined into one GBK string and converted at once; the second loop then
// walks the UTF-8 result in step with the table.
TEST(PinyinTables, CellCodePointsAreTheGbkCharactersOfTheCells) {
    std::string gbk;
    for (std::size_t index = 0; index < kCellCount; ++index) {
        // Cells holding 0 add no bytes. If they did, the converted text would fall out of step
        // with the table.
        if (kCellCodePoints[index] != 0) {
            gbk += GbkCellBytes(index);
        }
    }
    const std::string utf8 = GbkToUtf8(gbk);
    std::size_t position = 0;
    for (std::size_t index = 0; index < kCellCount; ++index) {
        // The gap is stated by index, not by looking for 0, so a 0 in some other cell fails the
        // comparison below instead of being skipped. Index 3755 is row 39, cell 89, the bytes 0xD7
        // 0xFA.
        const bool unassigned = index >= 3755 && index <= 3759;
        if (unassigned) {
            EXPECT_EQ(kCellCodePoints[index], 0u) << index;
            EXPECT_EQ(kCellInitials[index], '?') << index;
        } else {
            // Stops the test before NextCodePoint could read beyond the text.
            ASSERT_LT(position, utf8.size());
            EXPECT_EQ(kCellCodePoints[index], NextCodePoint(utf8, position)) << index;
        }
    }
    // Nothing may be left over: the conversion yielded exactly one character per assigned cell.
    EXPECT_EQ(position, utf8.size());
}

// The two parts leave out the five cells that hold '?'. The size is asserted first because substr
// throws when its start lies beyond the end.
TEST(PinyinTables, InitialsAreLettersAPinyinReadingCanBeginWith) {
    ASSERT_EQ(kCellInitials.size(), kCellCount);
    const std::string_view assigned[] = {kCellInitials.substr(0, 3755), kCellInitials.substr(3760)};
    for (const auto part : assigned) {
        EXPECT_TRUE(std::all_of(part.begin(), part.end(), [](char letter) {
            // No pinyin syllable is written with I, U or V at its start.
            return letter >= 'A' && letter <= 'Z' && letter != 'I' && letter != 'U' &&
                   letter != 'V';
        }));
    }
}

// Each run begins right after the one before it, apart from the single cell between P and Q, so a
// shifted table shows up at the borders. Only the two ends of a run are checked here, not the
// letters between them.
TEST(PinyinTables, FirstLevelRunsStartAndEndWhereTheReadingOrderChangesLetter) {
    const struct {
        std::size_t firstIndex;
        const char* first;
        std::size_t lastIndex;
        const char* last;
        char letter;
    } runs[] = {
        {0, "啊", 35, "澳", 'A'},      {36, "芭", 219, "怖", 'B'},    {220, "擦", 452, "错", 'C'},
        {453, "搭", 636, "堕", 'D'},   {637, "蛾", 658, "贰", 'E'},   {659, "发", 783, "咐", 'F'},
        {784, "噶", 938, "过", 'G'},   {939, "哈", 1119, "祸", 'H'},  {1120, "击", 1414, "骏", 'J'},
        {1415, "喀", 1514, "阔", 'K'}, {1515, "垃", 1762, "络", 'L'}, {1763, "妈", 1913, "穆", 'M'},
        {1914, "拿", 1994, "诺", 'N'}, {1995, "哦", 2002, "沤", 'O'}, {2003, "啪", 2123, "曝", 'P'},
        {2125, "期", 2281, "群", 'Q'}, {2282, "然", 2340, "弱", 'R'}, {2341, "撒", 2626, "所", 'S'},
        {2627, "塌", 2782, "唾", 'T'}, {2783, "挖", 2902, "误", 'W'}, {2903, "昔", 3125, "迅", 'X'},
        {3126, "压", 3431, "孕", 'Y'}, {3432, "匝", 3754, "座", 'Z'},
    };
    for (const auto& run : runs) {
        EXPECT_EQ(CellOf(run.first), run.firstIndex) << run.first;
        EXPECT_EQ(CellOf(run.last), run.lastIndex) << run.last;
        EXPECT_EQ(kCellInitials[run.firstIndex], run.letter) << run.first;
        EXPECT_EQ(kCellInitials[run.lastIndex], run.letter) << run.last;
        // Both end characters go through the public function as one text: "啊澳" must give "AA".
        EXPECT_EQ(GetPinyinInitials(std::string(run.first) + run.last), std::string(2, run.letter));
    }
    // Between the P and Q runs lies 瀑, read pù but given the initial of bào.
    EXPECT_EQ(CellOf("瀑"), 2124u);
}

TEST(PinyinInitials, CharactersWithSeveralReadingsTakeTheFixedOne) {
    // Each entry is one character followed by its expected letter; the letter is a single byte, so
    // cutting off the last byte leaves the character.
    const std::string_view exceptions[] = {
        "耙P", "辟P", "长Z", "匙S", "幢Z", "翟Z", "调T", "囤T", "脯P", "蛤H", "夯B", "貉M", "槛K",
        "侥Y", "咯G", "瀑B", "刹C", "宿X", "厦S", "挟J", "行H", "畜C", "吁X", "曾C", "栅S",
    };
    for (const auto exception : exceptions) {
        const std::string_view character = exception.substr(0, exception.size() - 1);
        EXPECT_EQ(GetPinyinInitials(character), exception.substr(exception.size() - 1))
            << character;
    }
}

// The first range starts right after the unassigned cells, and the second ends at the table's last
// cell, 6760 + 7 = 6767.
TEST(PinyinInitials, SecondLevelStartsAndEndsWithTheKnownLetters) {
    const struct {
        std::size_t firstIndex;
        const char* characters;
        const char* initials;
    } ranges[] = {
        {3760, "亍丌兀丐廿卅丕亘丞鬲孬噩", "CJWGNSPGCGNE"},
        {6760, "鼢鼬鼯鼹鼷鼽鼾齄", "FYWYXQHZ"},
    };
    for (const auto& range : ranges) {
        EXPECT_EQ(GetPinyinInitials(range.characters), range.initials);
        const std::string_view characters = range.characters;
        // The first three bytes are the first character, as these characters take three bytes each
        // in UTF-8.
        EXPECT_EQ(CellOf(characters.substr(0, 3)), range.firstIndex);
        EXPECT_EQ(kCellInitials.substr(range.firstIndex, std::string_view(range.initials).size()),
                  range.initials);
    }
    EXPECT_EQ(CellOf("齄"), kCellCount - 1);
}

TEST(PinyinTables, PairsCoverTheFirstLevelInOrderExceptTwo) {
    std::size_t pair = 0;
    std::size_t identical = 0;
    for (std::size_t index = 0; index < pinyin::kFirstLevelCount; ++index) {
        const char32_t code = kCellCodePoints[index];
        // These two have no pair, so the pair counter must stand still while the cell index goes
        // on; otherwise each later pair would be compared with the wrong cell.
        if (code == U'妓' || code == U'恰') {
            continue;
        }
        ASSERT_LT(pair, kTraditionalPairs.size());
        EXPECT_EQ(kTraditionalPairs[pair].simplified, code) << index;
        identical += kTraditionalPairs[pair].traditional == code ? 1 : 0;
        ++pair;
    }
    // The first level's 3755 cells less the two skipped ones. With 2415 identical pairs, 1338
    // remain whose traditional form differs.
    EXPECT_EQ(pair, 3753u);
    // Identical pairs under the correspondence the table is generated from.
    EXPECT_EQ(identical, 2415u);
}

// The letter comes from the simplified partner, not from the character's own reading: 沈 gives the
// C of 沉, although it is commonly read shěn.
TEST(PinyinInitials, TraditionalFormsTakeTheInitialOfTheirSimplifiedForm) {
    const struct {
        const char* text;
        const char* initials;
    } cases[] = {
        {"皚", "A"}, // 皑
        {"沈", "C"}, // listed as the traditional form of 沉
        {"矽", "G"}, // listed as the traditional form of 硅
        {"中華人民共和國", "ZHRMGHG"},
        {"於", "Y"}, // itself a GB2312 character with the same initial
        {"乾", "Q"}, // not taken as the traditional form of 干, keeps its own reading
        {"幹", "G"},
        {"麼", "M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPinyinInitials(c.text), c.initials) << c.text;
    }
}

// Letters come out in upper case, whether ASCII or full-width, and characters without an initial
// are dropped without a placeholder, so the key can be shorter than the text or empty. Broken
// bytes do not end the scan: in the last row 0xFF is passed over, 李 still gives L, and the cut-off
// sequence after it adds nothing.
TEST(PinyinInitials, LettersDigitsAndOtherCharacters) {
    const struct {
        const char* text;
        const char* initials;
    } cases[] = {
        {"", ""},
        {"0123 -,.!()", ""},
        {"张三丰ab", "ZSFAB"},
        {"Ｚｚ", "ZZ"},
        {"ＡａＹｙ", "AAYY"},
        {"，。（）１２", ""},     // full-width punctuation and digits
        {"丂", ""},               // GBK 0x8140, below the Chinese rows
        {"鳣", ""},               // GBK 0xF840, beyond them
        {"\xE3\x90\x80", ""},     // CJK Extension A, outside GBK
        {"\xF0\x9F\x98\x80", ""}, // an emoji
        {"\xFF"
         "李\xE4\xB8",
         "L"}, // invalid and truncated UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPinyinInitials(c.text), c.initials) << c.text;
    }
}

} // namespace
} // namespace osmir
