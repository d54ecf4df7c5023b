// The registration sheet model: merged ranges and the text they show, borders and colours,
// hidden rows, images, button and drop cells, the current cell and what observers hear, the
// menu's items, and that cells outside the sheet read empty and take nothing.
#include "edit/sheet.h"

#include "edit/sheetobserver.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace osmir::edit {
namespace {

// Records what it was told, one line per call.
class RecordingObserver : public TSheetObserver {
public:
    // Tests compare the whole list, so a missing, repeated or reordered call fails. They clear it
    // where only the next calls matter.
    std::vector<std::string> heard;

    void CurrentCellChanged(int oldCol, int oldRow, int col, int row) override {
        heard.push_back("current " + std::to_string(oldCol) + "," + std::to_string(oldRow) +
                        " -> " + std::to_string(col) + "," + std::to_string(row));
    }
    void Redrawn() override { heard.emplace_back("redrawn"); }
    void EditEnded() override { heard.emplace_back("edit ended"); }
    void RowsVisibilityChanged() override { heard.emplace_back("rows"); }
};

class SheetTest : public ::testing::Test {
public:
    // Ten columns and twenty rows. The size is set before the observer joins, so tests start with
    // nothing heard.
    SheetTest() {
        sheet.SetSize(10, 20);
        sheet.AddObserver(observer);
    }
    // Members are destroyed in reverse order, the observer before the sheet, so it has to leave
    // the sheet first.
    ~SheetTest() override { sheet.RemoveObserver(observer); }

protected:
    // Asks from row 0 to one past the last row, so a row outside the sheet reported as hidden
    // would show up in the result.
    std::vector<int> HiddenRows() const {
        std::vector<int> rows;
        for (int row = 0; row <= sheet.GetRowCount() + 1; ++row) {
            if (sheet.IsRowHidden(row)) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    TSheet sheet;
    RecordingObserver observer;
};

TEST_F(SheetTest, MergedRangeShowsItsFirstCellsTextInEveryCell) {
    sheet.SetCellText(2, 2, "姓名");
    sheet.SetCellText(3, 3, "hidden under the merge");
    sheet.MergeCells({4, 4, 2, 2}); // corners in any order: B2:D4
    const TCellRange merged{2, 2, 4, 4};
    // A cell in no merge is its own range of one cell. The last three cases lie just right of,
    // left of and below the merge.
    const struct {
        int col;
        int row;
        TCellRange range;
        std::string display;
    } cases[] = {
        {2, 2, merged, "姓名"},   {3, 3, merged, "姓名"},   {4, 4, merged, "姓名"},
        {2, 4, merged, "姓名"},   {5, 2, {5, 2, 5, 2}, ""}, {1, 3, {1, 3, 1, 3}, ""},
        {3, 5, {3, 5, 3, 5}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sheet.GetMergedRange(c.col, c.row), c.range) << c.col << "," << c.row;
        EXPECT_EQ(sheet.GetCellDisplayText(c.col, c.row), c.display) << c.col << "," << c.row;
    }
    // The cell's own text stays its own.
    EXPECT_EQ(sheet.GetCellText(3, 3), "hidden under the merge");
}

TEST_F(SheetTest, MergeRefusesOverlapsSingleCellsAndRangesOutsideTheSheet) {
    sheet.MergeCells({2, 2, 4, 4});
    // Each range is given as first column, first row, last column, last row. MergeCells refuses
    // without a word, so the loop reads the list after every call to see that nothing was added or
    // altered.
    const TCellRange refused[] = {
        {4, 4, 6, 6},    // shares D4
        {1, 3, 2, 3},    // reaches into B3 from the left
        {3, 1, 3, 10},   // crosses the range top to bottom
        {1, 1, 10, 20},  // holds it
        {6, 6, 6, 6},    // a single cell
        {9, 19, 11, 20}, // beyond the last column
        {0, 1, 2, 1},    // column 0
    };
    for (const TCellRange& range : refused) {
        sheet.MergeCells(range);
        EXPECT_EQ(sheet.MergedRanges(), (std::vector<TCellRange>{TCellRange{2, 2, 4, 4}}))
            << range.col1 << "," << range.row1 << ":" << range.col2 << "," << range.row2;
    }
    // Repeating a range adds no second entry. Ranges that touch but share no cell are both kept,
    // in the order they were merged.
    sheet.MergeCells({2, 2, 4, 4}); // the same range again
    sheet.MergeCells({5, 2, 6, 4}); // right beside it
    sheet.MergeCells({2, 5, 4, 5}); // right below it
    EXPECT_EQ(sheet.MergedRanges(),
              (std::vector<TCellRange>{{2, 2, 4, 4}, {5, 2, 6, 4}, {2, 5, 4, 5}}));
    EXPECT_EQ(sheet.GetMergedRange(6, 3), (TCellRange{5, 2, 6, 4}));
}

TEST_F(SheetTest, ColoursAreFoundOnceAndBordersKeepTheirSideAndColour) {
    // FindColor returns the colour's index and adds the colour when it is new, so the first two
    // get 0 and 1.
    EXPECT_EQ(sheet.FindColor(Rgb(0, 128, 255)), 0);
    EXPECT_EQ(sheet.FindColor(Rgb(238, 238, 238)), 1);
    // Red is in the high byte: 0x00, 0x80 and 0xFF are the 0, 128 and 255 given to Rgb above.
    EXPECT_EQ(sheet.FindColor(0x0080FF), 0); // the same colour again
    EXPECT_EQ(sheet.ColorOf(1), 0xEEEEEEU);
    // The default colour and an index nobody handed out, such as 7 with only two colours known,
    // both read as 0.
    EXPECT_EQ(sheet.ColorOf(kDefaultColor), 0U);
    EXPECT_EQ(sheet.ColorOf(7), 0U);

    const int blue = sheet.FindColor(Rgb(0, 128, 255));
    sheet.SetCellBorder(3, 3, TBorderSide::Left, kBorderThick);
    sheet.SetCellBorderColor(3, 3, TBorderSide::Left, blue);
    sheet.SetCellBorder(3, 3, TBorderSide::Bottom, kBorderFrame);
    sheet.SetCellBorder(3, 3, TBorderSide::Top, 9);         // no such style
    sheet.SetCellBorderColor(3, 3, TBorderSide::Bottom, 5); // no such colour
    // White is new and gets the next index; reading it back through ColorOf below proves the cell
    // keeps an index, not the colour itself.
    sheet.SetCellBackColor(3, 3, sheet.FindColor(0xFFFFFF));
    // The refused style leaves the top side without a border. The refused colour leaves the bottom
    // side its default colour while the frame style set before it stays.
    const struct {
        TBorderSide side;
        int style;
        int color;
    } sides[] = {
        {TBorderSide::Left, kBorderThick, blue},
        {TBorderSide::Top, kBorderNone, kDefaultColor},
        {TBorderSide::Right, kBorderNone, kDefaultColor},
        {TBorderSide::Bottom, kBorderFrame, kDefaultColor},
    };
    for (const auto& c : sides) {
        EXPECT_EQ(sheet.GetCellBorder(3, 3, c.side), c.style) << static_cast<int>(c.side);
        EXPECT_EQ(sheet.GetCellBorderColor(3, 3, c.side), c.color) << static_cast<int>(c.side);
    }
    // The neighbour's sides are its own.
    EXPECT_EQ(sheet.GetCellBorder(2, 3, TBorderSide::Right), kBorderNone);
    EXPECT_EQ(sheet.ColorOf(sheet.GetCellBackColor(3, 3)), 0xFFFFFFU);
    EXPECT_EQ(sheet.GetCellBackColor(4, 4), kDefaultColor);
    // The default colour is no index in the list, yet it is accepted here: it takes the background
    // off again.
    sheet.SetCellBackColor(3, 3, kDefaultColor);
    EXPECT_EQ(sheet.GetCellBackColor(3, 3), kDefaultColor);
}

TEST_F(SheetTest, HiddenRowsFollowHideAndShowClippedToTheSheet) {
    // The steps run on one sheet, so each expected list builds on the step before. Observers hear
    // of a step only when it changes some row's state.
    const struct {
        bool hide;
        int first;
        int last;
        std::vector<int> hidden;
        bool heard;
    } steps[] = {
        {true, 3, 5, {3, 4, 5}, true},
        {true, 4, 4, {3, 4, 5}, false},        // already hidden: nothing changes
        {true, 6, 7, {3, 4, 5, 6, 7}, true},   // joins the rows before
        {false, 4, 6, {3, 7}, true},           // splits them
        {true, 19, 100, {3, 7, 19, 20}, true}, // clipped at the last row
        {false, -5, 3, {7, 19, 20}, true},     // clipped at the first
        {false, 8, 18, {7, 19, 20}, false},    // nothing hidden there
        {true, 9, 8, {7, 19, 20}, false},      // an empty span
        {false, INT_MIN, INT_MAX, {}, true},
    };
    for (const auto& step : steps) {
        // Forgets the earlier steps, so that the comparison below covers this one alone.
        observer.heard.clear();
        if (step.hide) {
            sheet.HideRows(step.first, step.last);
        } else {
            sheet.ShowRows(step.first, step.last);
        }
        EXPECT_EQ(HiddenRows(), step.hidden)
            << (step.hide ? "hide " : "show ") << step.first << "-" << step.last;
        EXPECT_EQ(observer.heard,
                  step.heard ? std::vector<std::string>{"rows"} : std::vector<std::string>{})
            << step.first << "-" << step.last;
    }
}

TEST_F(SheetTest, ImagesAreIndexedFromOneAndRemovingOneTakesItOffItsCells) {
    // Indices start at 1, which leaves 0 free to mean no image in a cell.
    const int photo = sheet.AddImage("Img/A.jpg");
    const int picture = sheet.AddImage("Img/Default.bmp");
    EXPECT_EQ(photo, 1);
    EXPECT_EQ(picture, 2);
    EXPECT_EQ(sheet.ImageFile(picture), "Img/Default.bmp");

    sheet.SetCellImage(8, 1, photo, kImagePhoto);
    sheet.SetCellImage(8, 2, picture, kImageDefaultPicture);
    // Index 9 and, in the next call, style 3 are unknown; either one leaves the whole cell without
    // an image.
    sheet.SetCellImage(8, 3, 9, kImagePhoto); // no such image
    sheet.SetCellImage(8, 4, photo, 3);       // no such style
    EXPECT_EQ(sheet.GetCellImage(8, 1), (TCellImage{photo, kImagePhoto}));
    EXPECT_EQ(sheet.GetCellImage(8, 2), (TCellImage{picture, kImageDefaultPicture}));
    EXPECT_EQ(sheet.GetCellImage(8, 3), TCellImage{});
    EXPECT_EQ(sheet.GetCellImage(8, 4), TCellImage{});

    // The cells must let go of the image now: its index 1 is given out again below, and cell 8,1
    // would otherwise show Img/B.jpg.
    sheet.RemoveImage(photo);
    EXPECT_EQ(sheet.ImageFile(photo), "");
    EXPECT_EQ(sheet.GetCellImage(8, 1), TCellImage{});
    EXPECT_EQ(sheet.GetCellImage(8, 2), (TCellImage{picture, kImageDefaultPicture}));
    EXPECT_EQ(sheet.AddImage("Img/B.jpg"), photo);     // the free index is used again
    EXPECT_EQ(sheet.GetCellImage(8, 1), TCellImage{}); // and not shown where the old one was

    // Image 0 with style 0 takes the image off the cell; the image itself stays in the sheet.
    sheet.SetCellImage(8, 2, 0, 0);
    EXPECT_EQ(sheet.GetCellImage(8, 2), TCellImage{});
}

TEST_F(SheetTest, ButtonAndDropCells) {
    sheet.MakeButtonCell(3, 4, "..");
    sheet.MakeButtonCell(4, 4, "");
    EXPECT_EQ(sheet.GetCellButtonText(3, 4), "..");
    EXPECT_EQ(sheet.GetCellButtonText(4, 4), ".."); // a button always shows something
    // An empty text is the answer for a cell without a button. A button with an empty text could
    // not be told from it, hence the .. in its place.
    EXPECT_EQ(sheet.GetCellButtonText(5, 4), "");
    sheet.RemoveButtonCell(3, 4);
    EXPECT_EQ(sheet.GetCellButtonText(3, 4), "");

    sheet.SetCellDropList(2, 2, {"男", "女"});
    EXPECT_TRUE(sheet.IsDropCell(2, 2));
    EXPECT_EQ(sheet.GetCellDropList(2, 2), (std::vector<std::string>{"男", "女"}));
    EXPECT_FALSE(sheet.IsDropCell(2, 3));
    EXPECT_TRUE(sheet.GetCellDropList(2, 3).empty());
    // An empty list turns the cell back into an ordinary one; there is nothing else to call.
    sheet.SetCellDropList(2, 2, {});
    EXPECT_FALSE(sheet.IsDropCell(2, 2));
}

TEST_F(SheetTest, MovesMakeTheCellCurrentAndObserversHearWhereFrom) {
    // A new sheet's current cell is 1,1, which is the old cell in the first message. Moving to the
    // cell that is already current is still reported.
    sheet.MoveTo(3, 4);
    sheet.MoveTo(3, 4);
    // Observers are told 7,7 as the old cell although 3,4 was current. Only the new cell, 5,6,
    // changes the sheet's state.
    sheet.MoveFrom(7, 7, 5, 6); // the old cell as the caller names it
    sheet.MoveTo(11, 1);        // outside: nothing
    sheet.MoveTo(0, 0);
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"current 1,1 -> 3,4", "current 3,4 -> 3,4",
                                                        "current 7,7 -> 5,6"}));
    EXPECT_EQ(sheet.GetCurrentCol(), 5);
    EXPECT_EQ(sheet.GetCurrentRow(), 6);

    observer.heard.clear();
    sheet.EndEdit();
    sheet.Redraw();
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"edit ended", "redrawn"}));
}

TEST_F(SheetTest, ObserversAreToldOnceAndNotAfterTheyLeave) {
    sheet.AddObserver(observer); // twice: still one
    RecordingObserver second;
    // One that removes the other while it is told.
    struct Remover : RecordingObserver {
        TSheet* sheet = nullptr;
        TSheetObserver* other = nullptr;
        void Redrawn() override {
            RecordingObserver::Redrawn();
            // The other observer stands later in the list, so it leaves while the round is under
            // way and must not be called any more, not even in that round. In the second Redraw it
            // is already gone and the call does nothing.
            sheet->RemoveObserver(*other);
        }
    } remover;
    remover.sheet = &sheet;
    remover.other = &second;
    // Leaving and joining again puts the fixture's observer behind second. It must still be
    // reached after second drops out in the middle of the round.
    sheet.RemoveObserver(observer);
    sheet.AddObserver(remover);
    sheet.AddObserver(second);
    sheet.AddObserver(observer);
    sheet.AddObserver(observer);
    sheet.Redraw();
    sheet.Redraw();
    EXPECT_EQ(remover.heard, (std::vector<std::string>{"redrawn", "redrawn"}));
    EXPECT_TRUE(second.heard.empty());
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"redrawn", "redrawn"}));
    // Remover is a local and is destroyed before the fixture's sheet, so it has to leave here;
    // second has already been removed.
    sheet.RemoveObserver(remover);
}

TEST_F(SheetTest, CellsOutsideTheSheetReadAsDefaultsAndTakeNothing) {
    // Columns and rows count from 1, so 0 is outside, as are 11 and 21 just past the ends. The
    // extremes of int would overflow in careless arithmetic on a neighbour.
    const struct {
        int col;
        int row;
    } outside[] = {{0, 1}, {1, 0}, {11, 1}, {1, 21}, {-3, -3}, {INT_MAX, INT_MAX}, {INT_MIN, 5}};
    // A colour the sheet knows, so the setters below can refuse only because of the position.
    const int color = sheet.FindColor(0x123456);
    for (const auto& c : outside) {
        sheet.SetCellName(c.col, c.row, "A0101");
        sheet.SetCellText(c.col, c.row, "text");
        sheet.SetCellValue(c.col, c.row, "1");
        sheet.SetResumeText(c.col, c.row, "resume");
        sheet.SetCellInput(c.col, c.row, kInputEditable);
        sheet.MakeButtonCell(c.col, c.row, "..");
        sheet.SetCellDropList(c.col, c.row, {"是"});
        sheet.PasteText(c.col, c.row, "pasted");
        sheet.SetCellBackColor(c.col, c.row, color);
        sheet.SetCellBorder(c.col, c.row, TBorderSide::Top, kBorderThick);
        sheet.SetCellBorderColor(c.col, c.row, TBorderSide::Top, color);
        sheet.SetCellFontSize(c.col, c.row, 30);
        sheet.SetCellFontName(c.col, c.row, "宋体");
        sheet.SetCellBold(c.col, c.row, true);
        sheet.SetCellWrap(c.col, c.row, true);
        // The image is added first and its index is valid, so here too only the position can be
        // the reason for refusing.
        sheet.SetCellImage(c.col, c.row, sheet.AddImage("x.jpg"), kImagePhoto);
        // One of the two numbers may be valid by itself: {1, 0} names a real column and {0, 1} a
        // real row. The default sizes are therefore checked after the loop at column 10 and row
        // 20, which no case touches.
        sheet.SetColWidth(c.col, 99);
        sheet.SetRowHeight(c.row, 99);

        EXPECT_EQ(sheet.GetCellName(c.col, c.row), "");
        EXPECT_EQ(sheet.GetCellText(c.col, c.row), "");
        EXPECT_EQ(sheet.GetCellDisplayText(c.col, c.row), "");
        EXPECT_EQ(sheet.GetCellValue(c.col, c.row), "");
        EXPECT_EQ(sheet.GetCellInput(c.col, c.row), kInputLocked);
        EXPECT_EQ(sheet.GetCellButtonText(c.col, c.row), "");
        EXPECT_FALSE(sheet.IsDropCell(c.col, c.row));
        EXPECT_EQ(sheet.GetCellBackColor(c.col, c.row), kDefaultColor);
        EXPECT_EQ(sheet.GetCellBorder(c.col, c.row, TBorderSide::Top), kBorderNone);
        EXPECT_EQ(sheet.GetCellFormat(c.col, c.row), TCellFormat{});
        EXPECT_EQ(sheet.GetCellImage(c.col, c.row), TCellImage{});
        EXPECT_FALSE(sheet.IsRowHidden(c.row));
        EXPECT_EQ(sheet.GetMergedRange(c.col, c.row), (TCellRange{c.col, c.row, c.col, c.row}));
        // Refused calls must not leave an entry behind in the cell store either.
        EXPECT_EQ(sheet.StoredCellCount(), 0U) << c.col << "," << c.row;
    }
    // A column outside the sheet has width 0, not the default width.
    EXPECT_EQ(sheet.GetColWidth(11), 0);
    EXPECT_EQ(sheet.GetColWidth(10), TSheet::kDefaultColWidth);
    EXPECT_EQ(sheet.GetRowHeight(20), TSheet::kDefaultRowHeight);
    // Rows outside are ignored, not clipped: 21 does not become 20, and the top row stays 1.
    sheet.SetTopRow(0);
    sheet.SetTopRow(21);
    EXPECT_EQ(sheet.GetTopRow(), 1);
}

TEST_F(SheetTest, MenuItemsAreTakenOnlyWhileTheMenuStarts) {
    // Items are accepted between BeginMenu and EndMenu only. The list can still be read after
    // EndMenu and is emptied by the next BeginMenu.
    sheet.AddMenuItem(1, "before");
    EXPECT_TRUE(sheet.MenuItems().empty());
    sheet.BeginMenu();
    sheet.AddMenuItem(1122, "清空本行数据(&Q)");
    sheet.AddMenuItem(1125, "清空照片(&Q)");
    sheet.EndMenu();
    sheet.AddMenuItem(2, "after");
    EXPECT_EQ(sheet.MenuItems(),
              (std::vector<TMenuItem>{{1122, "清空本行数据(&Q)"}, {1125, "清空照片(&Q)"}}));
    sheet.BeginMenu(); // the next menu starts empty
    EXPECT_TRUE(sheet.MenuItems().empty());
    sheet.EndMenu();
}

TEST_F(SheetTest, PastedTextGoesIntoTheMergedRangesFirstCellWithoutTheClipboardsLineEnd) {
    sheet.MergeCells({2, 2, 3, 3});
    // A line end inside the text becomes a single \n, and one line end at the very end is dropped:
    // a\r\nb\n gives a\nb, and \n\n keeps one of its two. Each paste replaces the text before it,
    // so the empty clipboard empties the cell.
    const struct {
        const char* clipboard;
        const char* text;
    } cases[] = {
        {"张三", "张三"}, {"张三\r\n", "张三"}, {"a\r\nb\n", "a\nb"}, {"\n\n", "\n"}, {"", ""},
    };
    for (const auto& c : cases) {
        // Pasting into 3,3, the last cell of the merge, must fill 2,2 and leave 3,3 itself empty.
        sheet.PasteText(3, 3, c.clipboard);
        EXPECT_EQ(sheet.GetCellText(2, 2), c.text) << c.clipboard;
        EXPECT_EQ(sheet.GetCellText(3, 3), "");
    }
}

TEST_F(SheetTest, ResumeTextIsLaidOutUntilTheTextIsSetAgain) {
    // The text is stored unchanged, line break and double spaces included. That it is laid out is
    // a separate mark on the cell, which SetCellText clears.
    sheet.SetResumeText(2, 9, "1990.09--1994.07  大学\n1994.07--  工作");
    EXPECT_TRUE(sheet.IsCellTextLaidOut(2, 9));
    EXPECT_EQ(sheet.GetCellText(2, 9), "1990.09--1994.07  大学\n1994.07--  工作");
    sheet.SetCellText(2, 9, "typed");
    EXPECT_FALSE(sheet.IsCellTextLaidOut(2, 9));
}

TEST_F(SheetTest, NamedCellsComeRowByRowThenColumnByColumn) {
    // Named out of order on purpose of the comparison below: 3,1 comes first because row 1 does,
    // then row 2 from left to right. Positions are written column first, and a cell with text but
    // no name is left out.
    sheet.SetCellName(5, 2, "A0104");
    sheet.SetCellName(2, 2, "A0101");
    sheet.SetCellName(1, 7, "photo");
    sheet.SetCellName(3, 1, "A0184");
    sheet.SetCellText(4, 4, "a label without a name");
    EXPECT_EQ(sheet.NamedCells(), (std::vector<TCellPos>{{3, 1}, {2, 2}, {5, 2}, {1, 7}}));
}

TEST_F(SheetTest, ShrinkingDropsWhatNoLongerFits) {
    sheet.SetCellText(10, 20, "corner");
    sheet.SetCellText(2, 2, "kept");
    // Reaches beyond the new size of 8 by 6 and is dropped whole, not trimmed to what fits. The
    // hidden rows 4 to 20 are cut to 4 to 6 instead.
    sheet.MergeCells({8, 18, 10, 20});
    sheet.MergeCells({1, 1, 2, 2});
    sheet.HideRows(4, 20);
    sheet.SetColWidth(9, 30);
    sheet.MoveTo(10, 20);
    sheet.SetSize(8, 6);
    EXPECT_EQ(sheet.GetCellText(10, 20), "");
    EXPECT_EQ(sheet.GetCellText(2, 2), "kept");
    EXPECT_EQ(sheet.MergedRanges(), (std::vector<TCellRange>{TCellRange{1, 1, 2, 2}}));
    EXPECT_EQ(HiddenRows(), (std::vector<int>{4, 5, 6}));
    // The current cell was 10,20 and is pulled back to the new last column and row.
    EXPECT_EQ(sheet.GetCurrentCol(), 8);
    EXPECT_EQ(sheet.GetCurrentRow(), 6);
    sheet.SetSize(10, 20); // growing back brings nothing back
    EXPECT_EQ(sheet.GetCellText(10, 20), "");
    EXPECT_EQ(sheet.GetColWidth(9), TSheet::kDefaultColWidth);
    // Rows 7 to 20 return visible, since their hidden state went with them when the sheet shrank.
    EXPECT_EQ(HiddenRows(), (std::vector<int>{4, 5, 6}));
}

TEST(Sheet, AHugeSizeCostsNothingUntilCellsAreFilled) {
    TSheet sheet;
    EXPECT_EQ(sheet.GetCurrentCol(), 0); // an empty sheet has no current cell
    // No memory may be taken per row or column here, and loops up to INT_MAX must not step past
    // it.
    sheet.SetSize(INT_MAX, INT_MAX);
    sheet.HideRows(1, INT_MAX);
    sheet.MergeCells({1, 1, 2, 2});
    sheet.MergeCells({3, 1, 3, INT_MAX}); // too tall: each row of a range costs an entry
    // From INT_MAX - kMaxMergedRangeRows + 1 to INT_MAX are exactly kMaxMergedRangeRows rows,
    // which is still accepted, even at the last row an int can hold.
    sheet.MergeCells({4, INT_MAX - TSheet::kMaxMergedRangeRows + 1, 4, INT_MAX});
    EXPECT_EQ(sheet.MergedRanges(),
              (std::vector<TCellRange>{
                  {1, 1, 2, 2}, {4, INT_MAX - TSheet::kMaxMergedRangeRows + 1, 4, INT_MAX}}));
    sheet.SetCellText(INT_MAX, INT_MAX, "far away");
    EXPECT_TRUE(sheet.IsRowHidden(INT_MAX));
    EXPECT_EQ(sheet.GetCellText(INT_MAX, INT_MAX), "far away");
    // Only the filled cell is stored; the hidden rows and merged ranges do not count as cells.
    EXPECT_EQ(sheet.StoredCellCount(), 1U);
    // Giving the empty sheet a size made its first cell current.
    EXPECT_EQ(sheet.GetCurrentCol(), 1);
    // Showing everything between the ends splits the one hidden span and leaves rows 1 and INT_MAX
    // hidden.
    sheet.ShowRows(2, INT_MAX - 1);
    EXPECT_TRUE(sheet.IsRowHidden(1));
    EXPECT_FALSE(sheet.IsRowHidden(1000000));
    EXPECT_TRUE(sheet.IsRowHidden(INT_MAX));
}

TEST(Sheet, TheDefaultLookIsWhatUntouchedCellsShowAndNewCellsStartFrom) {
    TSheet sheet;
    sheet.SetSize(4, 4);
    TCellFormat look;
    look.fontName = "宋体";
    look.fontSize = 12;
    look.border.fill(kBorderThin);
    sheet.SetDefaultFormat(look);
    sheet.SetDefaultInput(kInputEditable);
    EXPECT_EQ(sheet.GetCellFormat(2, 2), look);
    // Sets one property on a cell never touched before. Its font, borders and input must still be
    // the defaults given above, not those of an empty format.
    sheet.SetCellBold(2, 2, true);
    EXPECT_EQ(sheet.GetCellFontName(2, 2), "宋体");
    EXPECT_EQ(sheet.GetCellBorder(2, 2, TBorderSide::Right), kBorderThin);
    EXPECT_TRUE(sheet.GetCellBold(2, 2));
    EXPECT_EQ(sheet.GetCellInput(2, 2), kInputEditable);
    // Cell 3,3 was never filled, so this value comes from the sheet's default and not from a
    // stored cell.
    EXPECT_EQ(sheet.GetCellInput(3, 3), kInputEditable);
}

} // namespace
} // namespace osmir::edit
