// The sheet template text: a small template read into the sheet key by key, each malformed
// line refused with its number while the sheet keeps what it had, and the limits that keep a
// hostile template cheap.
#include "edit/sheettemplate.h"

#include "base/fileio.h"
#include "edit/sheet.h"
#include "edit/sheetobserver.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace osmir::edit {
namespace {

constexpr const char* kSmallTemplate = R"(# a part of the registration form
osmir-sheet 1
size 8 12

default font="宋体" size=10 valign=middle
colwidth A 60
colwidth B-D 48
rowheight 1 30
rowheight 5-6 24
hidden 5-6
hidden 9

style label align=center bold=1 back=#F0F0F0 border=1
style input input=3 font="仿宋" style=label bold=0

cell A1:H1 text="公务员登记表" size=16 bold=1 align=center border=0
cell A2 style=label text="姓名"
cell B2:C2 style=input name="A0101" border=3 bordercolor=#0080FF
cell D2 style=label text="性别"
cell E2 style=input name="A0104" drop="男|女" value="1" text="男"
cell F2:H4 name="photo" border=1 left=3 bordercolor=#FF0000
cell A5 name="A0222_0" text="公务员、参照管理人员岗位" value="01" input=3
cell H5 name="btn_A0192" button=".." text="\"添加\"\n下一行\\"
cell A6:D6 name="JL" wrap=1 valign=top align=right
)";

class SheetTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { sheet.LoadTemplateText(kSmallTemplate); }

    TSheet sheet;
};

TEST_F(SheetTemplateTest, SizeWidthsHeightsAndHiddenRows) {
    EXPECT_EQ(sheet.GetColCount(), 8);
    EXPECT_EQ(sheet.GetRowCount(), 12);
    // Column E has no colwidth statement and shows the default. The sheet counts columns and rows
    // from 1, the vectors from 0, hence the index minus one.
    const std::vector<int> widths{60, 48, 48, 48, TSheet::kDefaultColWidth};
    for (int col = 1; col <= 5; ++col) {
        EXPECT_EQ(sheet.GetColWidth(col), widths[col - 1]) << col;
    }
    // Rows 5 and 6 are hidden and still report their 24; rows 2 to 4 and 7 have no statement and
    // report 20.
    const std::vector<int> heights{30, 20, 20, 20, 24, 24, 20};
    for (int row = 1; row <= 7; ++row) {
        EXPECT_EQ(sheet.GetRowHeight(row), heights[row - 1]) << row;
    }
    // All twelve rows are asked, so a row hidden by mistake shows up as well as one that was
    // missed.
    std::vector<int> hidden;
    for (int row = 1; row <= 12; ++row) {
        if (sheet.IsRowHidden(row)) {
            hidden.push_back(row);
        }
    }
    EXPECT_EQ(hidden, (std::vector<int>{5, 6, 9}));
    EXPECT_EQ(sheet.GetCurrentCol(), 1);
    EXPECT_EQ(sheet.GetCurrentRow(), 1);
}

// The getters take the column before the row: (1, 12) is A12, which no statement mentions, (2, 2)
// is B2, (5, 2) is E2, (8, 5) is H5 and (1, 6) is A6.
TEST_F(SheetTemplateTest, CellsTakeTheirKeysOverTheirStyleOverTheDefault) {
    // The default alone.
    EXPECT_EQ(sheet.GetCellFontName(1, 12), "宋体");
    EXPECT_EQ(sheet.GetCellFontSize(1, 12), 10);
    EXPECT_EQ(sheet.GetCellInput(1, 12), kInputLocked);
    // The label style.
    EXPECT_EQ(sheet.GetCellText(1, 2), "姓名");
    EXPECT_EQ(sheet.GetCellAlign(1, 2), THorzAlign::Center);
    EXPECT_TRUE(sheet.GetCellBold(1, 2));
    // A cell gives its colour as a number of the sheet, which ColorOf turns into RGB; FindColor
    // goes the other way.
    EXPECT_EQ(sheet.ColorOf(sheet.GetCellBackColor(1, 2)), 0xF0F0F0U);
    EXPECT_EQ(sheet.GetCellBorder(1, 2, TBorderSide::Bottom), kBorderThin);
    // The input style builds on the label and overrides its bold; the cell's border wins.
    EXPECT_EQ(sheet.GetCellName(2, 2), "A0101");
    EXPECT_EQ(sheet.GetCellInput(2, 2), kInputEditable);
    EXPECT_EQ(sheet.GetCellFontName(2, 2), "仿宋");
    EXPECT_FALSE(sheet.GetCellBold(2, 2));
    // The centring comes from label through the input style; neither the input style nor the cell
    // sets an alignment.
    EXPECT_EQ(sheet.GetCellAlign(2, 2), THorzAlign::Center);
    // Drop cell with its code.
    EXPECT_EQ(sheet.GetCellDropList(5, 2), (std::vector<std::string>{"男", "女"}));
    EXPECT_EQ(sheet.GetCellValue(5, 2), "1");
    EXPECT_EQ(sheet.GetCellDisplayText(5, 2), "男");
    // Button cell and the escapes.
    EXPECT_EQ(sheet.GetCellButtonText(8, 5), "..");
    // The pairs backslash-quote, backslash-n and double backslash of the template have become a
    // quote, a line break and a single backslash.
    EXPECT_EQ(sheet.GetCellText(8, 5), "\"添加\"\n下一行\\");
    // Alignment and wrap.
    EXPECT_TRUE(sheet.GetCellWrap(1, 6));
    EXPECT_EQ(sheet.GetCellVAlign(1, 6), TVertAlign::Top);
    EXPECT_EQ(sheet.GetCellAlign(1, 6), THorzAlign::Right);
    // A5 has no valign of its own and takes middle from the default statement, while A6 above
    // overrides it with top.
    EXPECT_EQ(sheet.GetCellVAlign(1, 5), TVertAlign::Middle);
    EXPECT_EQ(sheet.GetCellValue(1, 5), "01");
    // Template order of the names.
    std::vector<std::string> names;
    // A merged range is listed once, by its first cell: photo covers nine cells and appears one
    // time. In this template the order of the statements and the order row by row give the same
    // list.
    for (const TCellPos& cell : sheet.NamedCells()) {
        names.push_back(sheet.GetCellName(cell.col, cell.row));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"A0101", "A0104", "photo", "A0222_0", "btn_A0192", "JL"}));
}

TEST_F(SheetTemplateTest, RangesAreMergedWithTheirBordersOnTheOutline) {
    // A range reads left, top, right, bottom, so F2:H4 is {6, 2, 8, 4}. The ranges come in the
    // order of their statements, and a statement for a single cell adds none.
    EXPECT_EQ(sheet.MergedRanges(),
              (std::vector<TCellRange>{{1, 1, 8, 1}, {2, 2, 3, 2}, {6, 2, 8, 4}, {1, 6, 4, 6}}));
    // Column 5 of row 1 lies inside A1:H1 and shows the text given to the range. In the same way
    // the next check finds the whole range from its middle cell.
    EXPECT_EQ(sheet.GetCellDisplayText(5, 1), "公务员登记表");
    EXPECT_EQ(sheet.GetMergedRange(7, 3), (TCellRange{6, 2, 8, 4}));

    // Border colours come back as the sheet's colour numbers, so the expected RGB value is
    // translated once before the table is filled.
    const int red = sheet.FindColor(0xFF0000);
    // F2:H4 spans columns 6 to 8 and rows 2 to 4. Its outline is therefore the left of column 6,
    // the right of column 8, the top of row 2 and the bottom of row 4. Cell (7, 3) is the middle
    // one; (7, 2) and (6, 3) lie on the edge and are asked for a side that faces inwards. Such
    // sides must have neither a style nor a colour.
    const struct {
        int col;
        int row;
        TBorderSide side;
        int style;
        int color;
    } sides[] = {
        // F2:H4 border=1 left=3 bordercolor=#FF0000: the outline only, the left side thick.
        {6, 2, TBorderSide::Left, kBorderThick, red},
        {6, 4, TBorderSide::Left, kBorderThick, red},
        {6, 2, TBorderSide::Top, kBorderThin, red},
        {8, 2, TBorderSide::Top, kBorderThin, red},
        {8, 3, TBorderSide::Right, kBorderThin, red},
        {7, 4, TBorderSide::Bottom, kBorderThin, red},
        {7, 3, TBorderSide::Left, kBorderNone, kDefaultColor}, // inside
        {7, 3, TBorderSide::Top, kBorderNone, kDefaultColor},
        {7, 2, TBorderSide::Bottom, kBorderNone, kDefaultColor},
        {6, 3, TBorderSide::Right, kBorderNone, kDefaultColor},
        // B2:C2 border=3 in the selection colour over the style's thin lines, on the outline:
        // the side between B2 and C2 has none.
        {2, 2, TBorderSide::Left, kBorderThick, sheet.FindColor(0x0080FF)},
        {3, 2, TBorderSide::Right, kBorderThick, sheet.FindColor(0x0080FF)},
        {2, 2, TBorderSide::Right, kBorderNone, kDefaultColor},
    };
    for (const auto& c : sides) {
        EXPECT_EQ(sheet.GetCellBorder(c.col, c.row, c.side), c.style)
            << c.col << "," << c.row << " side " << static_cast<int>(c.side);
        EXPECT_EQ(sheet.GetCellBorderColor(c.col, c.row, c.side), c.color)
            << c.col << "," << c.row << " side " << static_cast<int>(c.side);
    }
}

// The valid template with line `line` replaced.
std::string WithLine(int line, const std::string& statement) {
    std::string text = kSmallTemplate;
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) {
        start = text.find('\n', start) + 1;
    }
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, statement);
}

// What the sheet shows of a loaded template, to see that a refused one changed nothing.
std::string Fingerprint(const TSheet& sheet) {
    // Size, merges, stored cells, hidden rows, names and texts go into the print. Fonts, colours,
    // borders and row heights do not, so a change in those would not be seen here.
    std::string print = std::to_string(sheet.GetColCount()) + "x" +
                        std::to_string(sheet.GetRowCount()) + " merges " +
                        std::to_string(sheet.MergedRanges().size()) + " cells " +
                        std::to_string(sheet.StoredCellCount());
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        print += sheet.IsRowHidden(row) ? " h" : " ";
        for (int col = 1; col <= sheet.GetColCount(); ++col) {
            print += "|" + sheet.GetCellName(col, row) + "=" + sheet.GetCellText(col, row);
        }
    }
    return print;
}

TEST_F(SheetTemplateTest, MalformedLinesAreRefusedWithTheirNumberAndTheSheetKeepsItsContent) {
    const struct {
        std::string text;
        int line;
    } cases[] = {
        {"", 1},
        {"# only a comment\n\n", 3},
        {"osmir-sheet 1\n", 2},
        {WithLine(2, "osmir-sheet 2"), 2},
        {WithLine(2, "osmir-sheets 1"), 2},
        {WithLine(2, "osmir-sheet 1 extra"), 2},
        {WithLine(2, "size 8 12"), 2},
        {WithLine(3, "default size=10"), 3},
        {WithLine(3, "size 257 10"), 3},
        {WithLine(3, "size 8 4097"), 3},
        {WithLine(3, "size 0 12"), 3},
        {WithLine(3, "size 8"), 3},
        {WithLine(3, "size 99999999999999999999 99999999999999999999"), 3},
        {WithLine(5, "size 8 12"), 5},
        {WithLine(5, "osmir-sheet 1"), 5},
        {WithLine(5, "default name=\"A0101\""), 5},
        {WithLine(5, "default text=\"x\""), 5},
        {WithLine(6, "colwidth I 60"), 6}, // beyond the 8 columns
        {WithLine(6, "colwidth D-B 60"), 6},
        {WithLine(6, "colwidth a 60"), 6},
        {WithLine(6, "colwidth A -3"), 6},
        {WithLine(6, "colwidth A 10001"), 6},
        {WithLine(6, "colwidth A"), 6},
        {WithLine(7, "rowheight 13 20"), 7},
        {WithLine(7, "rowheight 0 20"), 7},
        {WithLine(7, "rowheight 01 20"), 7},
        {WithLine(9, "hidden 5-"), 9},
        {WithLine(9, "hidden 5 6"), 9},
        {WithLine(12, "style label colour=#FFFFFF"), 12},
        {WithLine(14, "style label align=left"), 14},       // defined twice
        {WithLine(13, "style input style=nothing"), 13},    // not defined (yet)
        {WithLine(15, "cell A1:H1 text=公务员登记表"), 15}, // a string needs its quotes
        {WithLine(15, "cell A1:H1 text=\"公务员登记表"), 15},
        {WithLine(15, "cell A1:H1 text=\"a\\tb\""), 15},
        {WithLine(15, "cell A1:H1 text=\"a\"b"), 15},
        {WithLine(15, "cell A1:H1 te\"xt\""), 15},
        {WithLine(15, "cell A1:H1 text"), 15},
        {WithLine(15, "cell A1:H1 =\"x\""), 15},
        {WithLine(15, "cell A1:H1 size="), 15},
        {WithLine(15, "cell I1 text=\"x\""), 15},
        {WithLine(15, "cell A13 text=\"x\""), 15},
        {WithLine(15, "cell A0 text=\"x\""), 15},
        {WithLine(15, "cell 1A text=\"x\""), 15},
        {WithLine(15, "cell H1:A1 text=\"x\""), 15},
        {WithLine(15, "cell A1: text=\"x\""), 15},
        {WithLine(15, "cell \"A1\" text=\"x\""), 15},
        {WithLine(15, "cell"), 15},
        {WithLine(15, "cell A1 input=4"), 15},
        {WithLine(15, "cell A1 bold=2"), 15},
        {WithLine(15, "cell A1 wrap=yes"), 15},
        {WithLine(15, "cell A1 size=0"), 15},
        {WithLine(15, "cell A1 size=201"), 15},
        {WithLine(15, "cell A1 align=middle"), 15},
        {WithLine(15, "cell A1 valign=center"), 15},
        {WithLine(15, "cell A1 back=#12345"), 15},
        {WithLine(15, "cell A1 back=#GGGGGG"), 15},
        {WithLine(15, "cell A1 back=red"), 15},
        {WithLine(15, "cell A1 border=4"), 15},
        {WithLine(15, "cell A1 left=-1"), 15},
        {WithLine(15, "cell A1 bordercolor=\"#FF0000\""), 15},
        {WithLine(15, "merge A1:H1"), 15},
        {WithLine(17, "cell A1:C2 name=\"A0101\""), 17},   // overlaps A1:H1
        {WithLine(22, "cell G3:H5 name=\"A0222_0\""), 22}, // overlaps F2:H4
        {WithLine(21, "cell A5 name=\"\xFF\xFE\""), 21},   // not UTF-8
    };
    // Taken once for the whole table: the same sheet goes through every case, so each refusal must
    // leave it exactly as SetUp did.
    const std::string before = Fingerprint(sheet);
    for (const auto& c : cases) {
        try {
            sheet.LoadTemplateText(c.text, "gwy.cll");
            // ADD_FAILURE does not leave the test, so the remaining cases still run. The text is
            // printed because the cases have no names.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ESheetTemplateError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_EQ(error.SourceName(), "gwy.cll");
            // Only the start of the message is fixed, with the source name, the line and a
            // full-width colon; the reason that follows is free to change.
            EXPECT_TRUE(std::string(error.what())
                            .starts_with("gwy.cll 第" + std::to_string(c.line) + "行："))
                << error.what();
        }
        EXPECT_EQ(Fingerprint(sheet), before);
    }
}

TEST(SheetTemplate, ARefusedTemplateLeavesTheSheetAndItsPositionsAlone) {
    TSheet sheet;
    sheet.LoadTemplateText(kSmallTemplate);
    // The sheet is moved away from what the template gives, in cursor, hidden rows and a typed
    // text, so that a partial load would show.
    sheet.MoveTo(3, 4);
    sheet.ShowRows(1, 12);
    sheet.SetCellText(2, 2, "张三");
    EXPECT_THROW(sheet.LoadTemplateText(WithLine(23, "cell Z99 text=\"x\"")), ESheetTemplateError);
    EXPECT_EQ(sheet.GetCurrentCol(), 3);
    EXPECT_EQ(sheet.GetCurrentRow(), 4);
    EXPECT_FALSE(sheet.IsRowHidden(5));
    EXPECT_EQ(sheet.GetCellText(2, 2), "张三");
}

TEST(SheetTemplate, LoadingReplacesEverythingAndTellsTheObservers) {
    struct Observer : TSheetObserver {
        int redrawn = 0;
        void CurrentCellChanged(int, int, int, int) override {}
        void Redrawn() override { ++redrawn; }
        void EditEnded() override {}
        void RowsVisibilityChanged() override {}
    } observer;
    // Declared after the observer it will refer to, so the sheet is destroyed first.
    TSheet sheet;
    sheet.AddObserver(observer);
    sheet.LoadTemplateText(kSmallTemplate);
    sheet.SetCellText(1, 12, "typed");
    sheet.AddImage("Img/A.jpg");
    sheet.MoveTo(5, 5);
    sheet.LoadTemplateText("osmir-sheet 1\nsize 3 3\ncell A1 name=\"A0101\"\n");
    // One call for each load. Typing, adding an image and moving the cursor in between must not
    // count as a redraw of the sheet.
    EXPECT_EQ(observer.redrawn, 2);
    EXPECT_EQ(sheet.GetColCount(), 3);
    // Row 12 no longer exists in a sheet of 3 by 3, and reading it gives an empty text instead of
    // an error.
    EXPECT_EQ(sheet.GetCellText(1, 12), "");
    EXPECT_EQ(sheet.ImageFile(1), "");
    EXPECT_TRUE(sheet.MergedRanges().empty());
    EXPECT_EQ(sheet.GetCurrentCol(), 1);
    EXPECT_EQ(sheet.GetCurrentRow(), 1);
    // The second template has no default statement, so the built-in size applies and not the 10 of
    // the first template.
    EXPECT_EQ(sheet.GetCellFontSize(2, 2), TCellFormat{}.fontSize);
    sheet.RemoveObserver(observer);
}

TEST(SheetTemplate, TheLargestSizeIsCheapAndLargerOnesAreRefused) {
    TSheet sheet;
    sheet.LoadTemplateText(
        "osmir-sheet 1\nsize 256 4096\nhidden 1-4096\ncell IV4096 name=\"end\"\n");
    EXPECT_EQ(sheet.GetColCount(), 256);
    EXPECT_EQ(sheet.GetRowCount(), 4096);
    // The sheet has 256 x 4096 = 1,048,576 cells, but only IV4096, the one with a statement, is
    // stored. Hiding all rows stores no cells either.
    EXPECT_EQ(sheet.StoredCellCount(), 1U);
    EXPECT_TRUE(sheet.IsRowHidden(4096));
    EXPECT_EQ(sheet.GetCellName(256, 4096), "end");
    // The first two sizes are one past a limit. The third still fits an int, so it must be the
    // limit that refuses it, before the two numbers are multiplied or used to reserve anything.
    for (const char* size : {"size 257 4096", "size 256 4097", "size 2147483647 2147483647"}) {
        try {
            sheet.LoadTemplateText(std::string("osmir-sheet 1\n") + size + "\n");
            ADD_FAILURE() << size;
        } catch (const ESheetTemplateError& error) {
            EXPECT_EQ(error.Line(), 2) << size;
        }
    }
    EXPECT_EQ(sheet.GetColCount(), 256);
}

// The largest sheet's header, then count lines made by line(i), i from 1.
template <typename Line> std::string LargestSheetWith(int count, Line line) {
    std::string text = "osmir-sheet 1\nsize 256 4096\n";
    for (int i = 1; i <= count; ++i) {
        text += line(i);
        text += '\n';
    }
    return text;
}

TEST(SheetTemplate, HostileTemplatesAreRefusedBeforeTheyCostMuch) {
    const std::string longText(60000, 'x');
    const std::string longList(1023, '|'); // 1024 empty items
    const struct {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        // Every column merged top to bottom: a million cells; the 17th column passes 65,536 rows.
        {"merges",
         LargestSheetWith(256,
                          [](int col) {
                              // 16 columns x 4096 rows are exactly 65,536 and still accepted; the
                              // 17th brings 69,632.
                              const std::string letters = LettersOfColumn(col);
                              return "cell " + letters + "1:" + letters + "4096";
                          }),
         2 + 17},
        // Whole rows with a border on every cell: 257 cells a statement, the 256th passes 65,536.
        {"outlines",
         LargestSheetWith(300,
                          [](int row) {
                              // 255 x 257 = 65,535 just fits, and 256 x 257 = 65,792 does not. The
                              // generator makes 300 rows, so the text does not end at the limit by
                              // itself.
                              const std::string number = std::to_string(row);
                              return "cell A" + number + ":IV" + number + " border=1";
                          }),
         2 + 256},
        // The heights of all rows again and again.
        {"row heights",
         LargestSheetWith(100, [](int) { return std::string("rowheight 1-4096 20"); }), 2 + 17},
        // A long text multiplied by a style: 60,000 bytes a cell, the 280th passes 16 MiB.
        {"style text",
         LargestSheetWith(400,
                          [&](int i) {
                              return i == 1 ? "style big text=\"" + longText + "\""
                                            : std::string("cell A1 style=big");
                          }),
         2 + 1 + 280},
        // A list of empty items multiplied by a style: 32 KiB a cell, the 513th passes 16 MiB.
        {"style list",
         LargestSheetWith(600,
                          [&](int i) {
                              // 512 cells x 32 KiB are exactly 16 MiB and accepted, so the 513th
                              // is the first one over.
                              return i == 1 ? "style list drop=\"" + longList + "\""
                                            : std::string("cell A1 style=list");
                          }),
         2 + 1 + 513},
        {"text", std::string(TSheetTemplateLimits::kMaxTextBytes + 1, '#'), 0},
    };
    for (const auto& c : cases) {
        // A new sheet for each case: a column count of 0 afterwards shows that not even the valid
        // size line was applied.
        TSheet sheet;
        try {
            sheet.LoadTemplateText(c.text);
            ADD_FAILURE() << c.what << " accepted";
        } catch (const ESheetTemplateError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.what << ": " << error.what();
        }
        EXPECT_EQ(sheet.GetColCount(), 0) << c.what;
    }
}

TEST(SheetTemplate, OpenTemplateNamesTheFileAndRefusesAPassword) {
    test::TempDir dir;
    WriteWholeFile(dir / "gwy.cll", WithLine(12, "style label back=#FFFFF"));
    TSheet sheet;
    try {
        sheet.OpenTemplate((dir / "gwy.cll").string(), "");
        ADD_FAILURE() << "accepted";
    } catch (const ESheetTemplateError& error) {
        // The message gives the file name alone, without the folder it was opened from.
        EXPECT_TRUE(std::string(error.what()).starts_with("gwy.cll 第12行：")) << error.what();
    }
    WriteWholeFile(dir / "gwy.cll", kSmallTemplate);
    // The file is valid by now, so only the password can be the reason, and the sheet still has no
    // columns afterwards.
    EXPECT_THROW(sheet.OpenTemplate((dir / "gwy.cll").string(), "secret"), std::invalid_argument);
    EXPECT_EQ(sheet.GetColCount(), 0);
    // A file that cannot be read is an EFileError, so a caller can tell it from a template with a
    // bad line.
    EXPECT_THROW(sheet.OpenTemplate((dir / "missing.cll").string(), ""), EFileError);
    sheet.OpenTemplate((dir / "gwy.cll").string(), "");
    EXPECT_EQ(sheet.GetCellName(2, 2), "A0101");
    // A file longer than a template may be: refused as a whole.
    std::filesystem::resize_file(dir / "gwy.cll", 64 * 1024 * 1024);
    try {
        sheet.OpenTemplate((dir / "gwy.cll").string(), "");
        ADD_FAILURE() << "accepted";
    } catch (const ESheetTemplateError& error) {
        EXPECT_EQ(error.Line(), 0) << error.what();
    }
    EXPECT_EQ(sheet.GetCellName(2, 2), "A0101");
}

TEST(SheetTemplate, CarriageReturnsAndAByteOrderMarkAreRead) {
    TSheet sheet;
    // The letter after \xBF is no hex digit, so the escape ends there; a text beginning with a to
    // f would need the literal split in two. A carriage return left on a line would stand behind
    // the closing quote and make the statement malformed.
    sheet.LoadTemplateText("\xEF\xBB\xBFosmir-sheet 1\r\nsize 2 2\r\ncell B2 text=\"a\"\r\n");
    EXPECT_EQ(sheet.GetCellText(2, 2), "a");
}

TEST(SheetTemplate, ColumnLettersBothWays) {
    const struct {
        const char* letters;
        // Letters count in base 26 without a zero: AZ is 1 x 26 + 26 = 52, IV is 9 x 26 + 22 =
        // 256, and AAA follows ZZ = 702.
        int col;
    } cases[] = {{"A", 1},   {"Z", 26},   {"AA", 27},  {"AZ", 52},
                 {"BA", 53}, {"IV", 256}, {"ZZ", 702}, {"AAA", 703}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnOfLetters(c.letters), c.col) << c.letters;
        EXPECT_EQ(LettersOfColumn(c.col), c.letters) << c.col;
    }
    // Columns start at 1, so 0 is free to mean that the letters name no column; small letters and
    // mixed cell names count as such.
    EXPECT_EQ(ColumnOfLetters(""), 0);
    EXPECT_EQ(ColumnOfLetters("a"), 0);
    EXPECT_EQ(ColumnOfLetters("A1"), 0);
}

} // namespace
} // namespace osmir::edit
