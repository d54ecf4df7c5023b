// Small text functions: code-and-caption texts, occurrence positions, GUID keys, blanks, and
// the paragraph layout of resume texts.
#include "base/texthelpers.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace osmir {
namespace {

using Positions = std::vector<std::string>;

TEST(TextHelpers, AfterLastBar) {
    EXPECT_EQ(AfterLastBar("01|男"), "男");
    EXPECT_EQ(AfterLastBar("某局|办公室|科员"), "科员");
    EXPECT_EQ(AfterLastBar("科员"), "科员");
    EXPECT_EQ(AfterLastBar("科员|"), "");
    EXPECT_EQ(AfterLastBar(""), "");
}

TEST(TextHelpers, FindAllListsNonOverlappingOneBasedPositions) {
    // The stale entry shows that FindAll replaces the list instead of adding to it; the miss
    // further down empties it.
    Positions positions{"stale"};
    // After a match the search resumes behind it: matches start at 1 and 3, and the single a left
    // at 5 is too short for another.
    FindAll("aa", "aaaaa", positions);
    EXPECT_EQ(positions, (Positions{"1", "3"}));
    FindAll("\r\n", "ab\r\ncd\r\n\r\n", positions);
    EXPECT_EQ(positions, (Positions{"3", "7", "9"}));
    FindAll("x", "abc", positions);
    EXPECT_TRUE(positions.empty());
    EXPECT_THROW(FindAll("", "abc", positions), std::invalid_argument);
}

// Positions count GBK bytes although the text is UTF-8: 某处 fills 1 to 4, so the first break is at
// 5, where UTF-8 bytes would give 7.
TEST(TextHelpers, FindAllCountsHanziAsTwoBytes) {
    Positions positions;
    FindAll("\r\n", "某处\r\n科员\r\n", positions);
    EXPECT_EQ(positions, (Positions{"5", "11"}));
    FindAll("科员", "某处科员科员", positions);
    EXPECT_EQ(positions, (Positions{"5", "9"}));
}

TEST(TextHelpers, CreateGuidTextHasBraces) {
    const std::string guid = CreateGuidText();
    EXPECT_TRUE(std::regex_match(
        guid, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")))
        << guid;
    EXPECT_NE(CreateGuidText(), guid);
}

TEST(TextHelpers, RemoveInnerSpacesKeepsTheIndent) {
    // Only the leading run of spaces counts as indent; spaces further on go, even at the end,
    // while a tab stays.
    EXPECT_EQ(RemoveInnerSpaces("   a b  c "), "   abc");
    EXPECT_EQ(RemoveInnerSpaces("张 三\t李"), "张三\t李");
    EXPECT_EQ(RemoveInnerSpaces("    "), "    ");
    EXPECT_EQ(RemoveInnerSpaces(""), "");
}

TEST(TextHelpers, TrimBlanks) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
}

// Eighteen is the width of a period such as "1990.09--1995.07" plus two spaces, so indented text
// lines up under the text after the dates.
const std::string kIndent(18, ' ');

std::string Reflowed(std::string text) {
    ReflowParagraphs(text);
    return text;
}

TEST(TextHelpers, ReflowJoinsWrappedLinesAndIndentsParagraphs) {
    // A single line break joins, and the tab before the continued text goes with it. A line of
    // blanks counts as empty and so separates paragraphs. The dash becomes two hyphens and each
    // wide space two spaces; the first paragraph gets no indent.
    const std::string resume = "1990.09—1995.07　某大学中文系学习\r\n"
                               "\r\n"
                               "1995.07—2001.03　某市某局办公室科员、\r\n"
                               "\t副主任科员\r\n"
                               "   \r\n"
                               "2001.03—　　　　某市某局办公室副主任";
    EXPECT_EQ(Reflowed(resume), "1990.09--1995.07  某大学中文系学习\r\n\r\n" + kIndent +
                                    "1995.07--2001.03  某市某局办公室科员、副主任科员\r\n\r\n" +
                                    kIndent + "2001.03--        某市某局办公室副主任");
}

TEST(TextHelpers, ReflowLeavesAnExistingIndentAlone) {
    const std::string resume = "1990.09--1995.07  某大学学习\n\n" + kIndent + "（其间：实习）\n" +
                               "\n1995.07--2001.03  某局科员";
    // One paragraph that already has the indent stops the indenting for the whole text: the last
    // paragraph stays at the margin.
    EXPECT_EQ(Reflowed(resume), "1990.09--1995.07  某大学学习\r\n\r\n" + kIndent +
                                    "（其间：实习）\r\n\r\n1995.07--2001.03  某局科员");
}

TEST(TextHelpers, ReflowKeepsOtherCharactersAndOneParagraph) {
    EXPECT_EQ(Reflowed("a\r\nb\rc\nd"), "abcd");
    EXPECT_EQ(Reflowed("工资$$5"), "工资$$5");
    EXPECT_EQ(Reflowed(""), "");
}

TEST(TextHelpers, ReflowOfItsOwnResultChangesNothing) {
    const std::string texts[] = {
        "1990.09—1995.07　某大学学习\r\n\r\n1995.07—2001.03　某局科员\r\n续行",
        "a\r\n\r\n\r\n\r\nb",                 // two breaks in a row
        "a\r\n\r\n",                          // break at the end
        "\r\n\r\nb",                          // break at the start
        "a\r\n\r\n" + kIndent + "b\r\n\r\nc", // partly indented
        "a\r\n \t \r\n\r\n\r\nb$\r\n\r\n$c",
        "  \r\n\t\r\n",
    };
    for (const auto& text : texts) {
        // The first pass may itself add indents, which the second must recognise and not add
        // again.
        const std::string once = Reflowed(text);
        EXPECT_EQ(Reflowed(once), once) << text;
    }
}

} // namespace
} // namespace osmir
