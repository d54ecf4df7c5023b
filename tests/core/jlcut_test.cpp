// The resume formatter: period heads made 18 bytes wide, one period a line, periods written in
// parentheses on continuation lines, blanks removed behind the heads.
#include "base/jlcut.h"

#include "base/textcodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace osmir {
namespace {

using Lines = std::vector<std::string>;

// Feeds resume texts to TJLCut and compares the layout with lines written out by hand. One table
// covers the layout rules, and the tests after it cover refused texts, the joined text, the width
// of the heads and very long input. The strings here are UTF-8, but widths count GBK bytes, two
// for a Chinese character. This constant is as wide as a period head, so it serves as the indent
// of continuation lines and as the supply for Blanks.
const std::string kIndent(18, ' ');

// Gives at most 18 blanks, since substr stops at the end of kIndent.
std::string Blanks(std::size_t count) {
    return kIndent.substr(0, count);
}

struct LayoutCase {
    const char* what;
    std::string text;
    Lines lines;
};

// A closed head is 7 + 2 + 7 = 16 bytes, such as "2000.01--2003.07", and two blanks bring it to
// 18. An open one has 9 bytes up to the dashes, then 至今 with 4, so five blanks fill it up.
TEST(TJLCut, LaysOutPeriodsOneALineWithEighteenByteHeads) {
    const LayoutCase cases[] = {
        {"two periods, the second with one-digit months",
         "1990.09--1995.07 某校学习 2000.1-2003.7 某处工作",
         {"1990.09--1995.07  某校学习", "2000.01--2003.07  某处工作"}},
        {"a later range with day parts and blanks around the dash",
         "1988.09--1990.07 某校 1990.9.1 - 1995.7 某厂",
         {"1988.09--1990.07  某校", "1990.09--1995.07  某厂"}},
        {"a full-width hyphen and the GBK dash as range marks",
         "1988.09--1990.07 甲 1990.09－1995.07 乙 1995.9—1999.7 丙",
         {"1988.09--1990.07  甲", "1990.09--1995.07  乙", "1995.09--1999.07  丙"}},
        {"an open period: two Chinese characters padded to nine bytes",
         "1990.09--1995.07 某校学习 2003.3--至今  某处工作",
         {"1990.09--1995.07  某校学习", "2003.03--至今" + Blanks(5) + "某处工作"}},
        {"an open period written with nine blanks keeps its head",
         "1990.09--1995.07 某校学习 2001.05--" + Blanks(9) + "某处工作",
         {"1990.09--1995.07  某校学习", "2001.05--" + Blanks(9) + "某处工作"}},
        {"blanks inside the text are removed, the head's kept",
         "1990.09--1995.07 某 校 学 习   ",
         {"1990.09--1995.07  某校学习"}},
        {"wrapped lines of one paragraph are joined",
         "1990.09--1995.07 某校\n学习\r\n2000.01--2003.07 某处\n工作",
         {"1990.09--1995.07  某校学习", "2000.01--2003.07  某处工作"}},
        {"a paragraph after an empty line is indented",
         "1990.09--1995.07 某校学习\n\n其间 获奖",
         {"1990.09--1995.07  某校学习", "", kIndent + "其间获奖"}},
        {"a period in full-width parentheses goes on a continuation line",
         "1995.09--1998.07 某校学习（1996.09--1997.07 在某处实习）",
         {"1995.09--1998.07  某校学习", kIndent + "（1996.09--1997.07在某处实习）"}},
        {"the same in half-width parentheses",
         "1995.09--1998.07 某校学习(1996.09--1997.07 在某处实习)",
         {"1995.09--1998.07  某校学习", kIndent + "(1996.09--1997.07在某处实习)"}},
        {"a range alone in parentheses stays on its line",
         "1995.09--1998.07 某校学习（1996.09--1997.07）",
         {"1995.09--1998.07  某校学习（1996.09--1997.07）"}},
        {"parentheses come back as written, nested and mixed",
         "1990.09--1995.07 某校（甲（乙)丙）学习(脱产）",
         {"1990.09--1995.07  某校（甲（乙)丙）学习(脱产）"}},
        {"only a range right after the opening parenthesis starts a continuation line",
         "1990.09--1999.07 某局（1990.09--1992.07 甲处 1992.07--1999.07 乙处）",
         {"1990.09--1999.07  某局", kIndent + "（1990.09--1992.07甲处1992.07--1999.07乙处）"}},
        {"a character outside GBK is kept",
         "1990.09--1995.07 在𠀀某处工作",
         {"1990.09--1995.07  在𠀀某处工作"}},
        {"characters outside GBK take two columns like any Chinese character",
         "1990.09--1995.07 甲 2003.3--𠀀㐀  某处",
         {"1990.09--1995.07  甲", "2003.03--𠀀㐀" + Blanks(5) + "某处"}},
        {"their stand-ins do not clash with characters of the user-defined area",
         "1990.09--1995.07 \uE000𠀀\uE001㐀",
         {"1990.09--1995.07  \uE000𠀀\uE001㐀"}},
    };
    for (const LayoutCase& c : cases) {
        // A new object for each case, so that no lines are carried over from the case before.
        TJLCut cut;
        ASSERT_TRUE(cut.FormatText(c.text)) << c.what;
        EXPECT_EQ(cut.Lines(), c.lines) << c.what;
    }
}

TEST(TJLCut, RefusesTextsThatDoNotBeginWithAFullRange) {
    // The first range must already stand at the very start in its full form, with two-digit months
    // and "--". "1990.9-1995.7" is refused here, although the layout cases accept "2000.1-2003.7"
    // further on in a text.
    const std::string texts[] = {
        "1990.9-1995.7 某校学习",   // the start check runs on the raw text
        "1990.09—1995.07 某校学习", // before the dash becomes "--"
        "1990年9月 某校学习",       " 1990.09--1995.07 某校学习", "某校学习 1990.09--1995.07", "",
    };
    for (const std::string& text : texts) {
        TJLCut cut;
        EXPECT_FALSE(cut.FormatText(text)) << text;
        EXPECT_TRUE(cut.Lines().empty()) << text;
    }
}

TEST(TJLCut, ARefusedTextLeavesTheLastLayoutAsItWas) {
    TJLCut cut;
    ASSERT_TRUE(cut.FormatText("1990.09--1995.07 某校学习"));
    EXPECT_FALSE(cut.FormatText("1990年 某校学习"));
    // The refused text neither clears nor replaces the lines of the first call, so a caller has to
    // go by the return value and not by whether there are lines.
    EXPECT_EQ(cut.GetText(), "1990.09--1995.07  某校学习\r\n");
}

TEST(TJLCut, GetTextEndsEveryLineWithCrLf) {
    TJLCut cut;
    ASSERT_TRUE(cut.FormatText("1995.09--1998.07 某校学习（1996.09--1997.07 在某处实习）"));
    EXPECT_EQ(cut.GetText(),
              "1995.09--1998.07  某校学习\r\n" + kIndent + "（1996.09--1997.07在某处实习）\r\n");
}

TEST(TJLCut, EveryPeriodHeadIsEighteenGbkBytes) {
    TJLCut cut;
    ASSERT_TRUE(cut.FormatText("1990.09--1995.07 某校 1995.9－2003.3 某处 2003.3--至今  某局"));
    ASSERT_EQ(cut.Lines().size(), 3u);
    for (const std::string& line : cut.Lines()) {
        // Converted because the width holds in GBK only: in UTF-8 至今 takes 6 bytes instead of 4,
        // and the text of the open period would begin at byte 20.
        const std::string gbk = Utf8ToGbk(line);
        // The search starts at byte 16, where a closed range ends, so bytes 16 and 17 must be
        // blanks and the text must begin at 18.
        EXPECT_EQ(gbk.find_first_not_of(' ', 16), 18u) << line;
    }
}

TEST(TJLCut, LongTextsDoNotExhaustTheStack) {
    // Far more than the field's 8000 bytes, inside parentheses and outside; 100 nested periods.
    std::string text = "1990.09--1995.07 ";
    std::string inParentheses = "（1996.09--1997.07 ";
    for (int i = 0; i < 60000; ++i) {
        text += "某";
        inParentheses += "甲";
    }
    // The long parenthesis is closed here, and each turn of the loop below closes its own, so the
    // hundred short periods stand one after another.
    text += inParentheses + "）";
    for (int i = 0; i < 100; ++i) {
        text += "（1996.09--1997.07 乙）";
    }
    TJLCut cut;
    ASSERT_TRUE(cut.FormatText(text));
    // One line for the opening period, one for the long parenthesis and one for each of the
    // hundred short ones.
    ASSERT_EQ(cut.Lines().size(), 102u);
    // The head and 60000 characters of two bytes each: 18 + 120000 = 120018.
    EXPECT_EQ(GbkByteLength(cut.Lines()[0]), 18u + 2 * 60000);
    // The indent, the opening parenthesis, the range, the characters and the closing parenthesis:
    // 18 + 2 + 16 + 120000 + 2 = 120038. The range counts 16 and not 18 because the blank behind
    // it is removed on a continuation line.
    EXPECT_EQ(GbkByteLength(cut.Lines()[1]), 18u + 2 + 16 + 2 * 60000 + 2);
    EXPECT_EQ(cut.Lines().back(), kIndent + "（1996.09--1997.07乙）");
}

} // namespace
} // namespace osmir
