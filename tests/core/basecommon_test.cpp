// Moving information sets between their rows and the named cells of the registration sheet:
// paired code and caption cells, "@" cells, the post order cells, hidden template rows, the
// resume cell; and the cell index the lookups go through.
#include "edit/basecommon.h"
#include "sheethandlerfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace osmir {
namespace {

using test::TCellEntries;

// Tests a handler that carries values between an information set and the named cells of a sheet.
// Each test names its cells through Handler, fills the set and writes it to the grid, or puts
// values in cells and reads them back. A name is a field code, with a suffix such as _1 for the
// row in sets of several rows, and an @ marks a cell that holds text without a code. Handler has
// to be called first, as it lays out the sheet and attaches the set.
class BaseCommon : public test::SheetHandlerTest {
protected:
    // A handler of the set on a sheet of the names.
    edit::TBaseCommon& Handler(std::string_view setCode, int rows,
                               const std::vector<std::string>& names,
                               const std::vector<int>& hiddenRows = {}) {
        LayOut(names, hiddenRows);
        // The handler receives the index of the named cells, so the names are laid out beforehand.
        handler_.emplace(sheet, Index(), messages);
        handler_->SetStru(Set(setCode, rows));
        return *handler_;
    }

    // Empty until a test has named its cells; the reference that Handler returns points into it.
    std::optional<edit::TBaseCommon> handler_;
};

TEST_F(BaseCommon, EducationRowsTravelThroughTheirPairedCells) {
    edit::TBaseCommon& handler =
        Handler("A08", 2, RowCells({"A0801B", "A0802B", "A0827", "A0814", "A0837"}, 2));
    TCommonStru& set = Set("A08", 2);
    SetValue(set, 1, "A0801B", "21");
    // The caption of code field A0801B is kept in A0801A, and that of A0827 in A0824.
    SetValue(set, 1, "A0801A", "大学本科(自填)");
    SetValue(set, 1, "A0827", "0701");
    SetValue(set, 1, "A0824", "数学");
    SetValue(set, 1, "A0814", "某大学");
    handler.WriteToGrid();
    EXPECT_EQ(TextOf("A0801B_1"), "大学本科(自填)") << "the caption field, not the code's caption";
    EXPECT_EQ(CodeOf("A0801B_1"), "21");
    EXPECT_EQ(TextOf("A0827_1"), "数学");
    EXPECT_EQ(CodeOf("A0827_1"), "0701");
    EXPECT_EQ(TextOf("A0814_1"), "某大学");
    // A0814 has no paired code field, so its cell carries text alone.
    EXPECT_EQ(CodeOf("A0814_1"), "");
    EXPECT_EQ(TextOf("A0801B_0"), "");

    // Cleared in the set while the cells still hold them, so values found after the read can only
    // have come from the sheet.
    SetValue(set, 1, "A0801B", "");
    SetValue(set, 1, "A0814", "");
    Put("A0837_1", "全日制");
    handler.ReadRowFromGrid(1);
    // Reading a row also makes it the set's current row.
    EXPECT_EQ(set.RowIndex(), 1);
    EXPECT_EQ(Value(set, 1, "A0801B"), "21") << "a cell with a code gives its code";
    EXPECT_EQ(Value(set, 1, "A0814"), "某大学") << "a cell without code gives its text";
    EXPECT_EQ(Value(set, 1, "A0837"), "全日制");
    EXPECT_EQ(Value(set, 0, "A0814"), "") << "row 0 is not read";
}

TEST_F(BaseCommon, PostOrganisationShowsItsLastPartAndTheOrderCell) {
    edit::TBaseCommon& handler =
        Handler("A02", 4, RowCells({"A0201", "A0215B", "A02SORTID", "A0222"}, 4));
    TCommonStru& set = Set("A02", 4);
    SetValue(set, 3, "A0201", "001.002");
    // Only the part after the last bar, 办公室, reaches the cell, while the code 001.002 stays whole.
    SetValue(set, 3, "A0201A", "|某局|办公室");
    SetValue(set, 3, "A0215A", "主任");
    SetValue(set, 3, "A0215B", "ZZZZ");
    // The field SORTID is shown in the cell named A02SORTID; this goes one way only.
    SetValue(set, 3, "SORTID", "7");
    handler.WriteToGrid();
    EXPECT_EQ(TextOf("A0201_3"), "办公室");
    EXPECT_EQ(CodeOf("A0201_3"), "001.002");
    EXPECT_EQ(TextOf("A0215B_3"), "主任");
    EXPECT_EQ(CodeOf("A0215B_3"), "ZZZZ");
    EXPECT_EQ(TextOf("A02SORTID_3"), "7");

    // With the field empty and 9 in the cell, a read that took the order cell would leave a 9
    // behind.
    SetValue(set, 3, "SORTID", "");
    Put("A02SORTID_3", "9");
    handler.ReadRowFromGrid(3);
    EXPECT_EQ(Value(set, 3, "SORTID"), "") << "the order cells are no field of the set";
    EXPECT_EQ(Value(set, 3, "A0201"), "001.002");
}

TEST_F(BaseCommon, AtCellsHoldTextOnly) {
    edit::TBaseCommon& handler = Handler("A01", 1, {"A0111A@", "A0117", "A0101"});
    TCommonStru& base = Set("A01");
    SetValue(base, 0, "A0111A", "北京市海淀区");
    SetValue(base, 0, "A0117", "01");
    handler.WriteToGrid();
    EXPECT_EQ(TextOf("A0111A@"), "北京市海淀区");
    EXPECT_EQ(CodeOf("A0111A@"), "");
    // The test set only the code 01, so this text was looked up from it.
    EXPECT_EQ(TextOf("A0117"), "汉族");
    EXPECT_EQ(CodeOf("A0117"), "01");

    handler.SetNamedCode("A0111A@", "110108");
    // The cell's own name has no @; the @ in the name passed in is enough to block the code, which
    // stays 01.
    handler.SetNamedCode("A0117@", "02");
    EXPECT_EQ(CodeOf("A0111A@"), "") << "an @ name sets no code";
    EXPECT_EQ(CodeOf("A0117"), "01");
    handler.SetNamedText("a0111a@", "上海市");
    EXPECT_EQ(TextOf("A0111A"), "上海市") << "names are found without @ and letter case";

    Put("A0101", "张三");
    handler.ReadFromGrid();
    EXPECT_EQ(Value(base, 0, "A0111A"), "上海市") << "the @ cell is read into its field";
    EXPECT_EQ(Value(base, 0, "A0117"), "01");
    EXPECT_EQ(Value(base, 0, "A0101"), "张三");
}

TEST_F(BaseCommon, SingleRowSetsReadOnlyTheirOwnCells) {
    edit::TBaseCommon& handler =
        Handler("A37", 1, {"A3707A", "A3708", "A0101", "A37XX", "A3707B_0"});
    Put({{"A3707A", "010-1"}, {"A3708", "a@b"}, {"A0101", "张三"}, {"A3707B_0", "2"}});
    handler.ReadFromGrid();
    TCommonStru& set = Set("A37");
    EXPECT_EQ(Value(set, 0, "A3707A"), "010-1");
    EXPECT_EQ(Value(set, 0, "A3708"), "a@b");
    EXPECT_EQ(Value(set, 0, "A3707B"), "");
    // The sheet does hold 张三, but a handler for A37 leaves the A01 set alone.
    EXPECT_EQ(Value(Set("A01"), 0, "A0101"), "");
}

TEST_F(BaseCommon, TwoRowsOfASingleRowSetHaveNoCells) {
    // A name without a suffix can stand for one row only, so with two rows nothing is written, not
    // even the first row's value.
    edit::TBaseCommon& handler = Handler("A37", 2, {"A3708"});
    SetValue(Set("A37", 2), 0, "A3708", "a@b");
    handler.WriteToGrid();
    EXPECT_EQ(TextOf("A3708"), "");
}

TEST_F(BaseCommon, RowNumbersThatAreNoNumbersAreNotRead) {
    edit::TBaseCommon& handler = Handler("A06", 2, {"A0611_x", "A0611_1", "A0604_01"});
    // Three suffixes: _x is no number and is skipped, while _1 and _01 both mean row 1.
    Put({{"A0611_x", "x"}, {"A0611_1", "one"}, {"A0604_01", "20100101"}});
    handler.ReadRowFromGrid(1);
    EXPECT_EQ(Value(Set("A06", 2), 1, "A0611"), "one");
    EXPECT_EQ(Value(Set("A06", 2), 1, "A0604"), "20100101") << "01 is row 1 in decimal";
}

TEST_F(BaseCommon, ARowWithoutCellsIsStillTheRowRead) {
    // The set has four rows but the sheet has cells for rows 0 and 1 only.
    edit::TBaseCommon& handler = Handler("A06", 4, RowCells({"A0611"}, 2));
    handler.ReadRowFromGrid(3);
    EXPECT_EQ(handler.Stru().RowIndex(), 3) << "what the save adds goes to row 3, not row 0";
}

TEST_F(BaseCommon, WritingAValueShowsItsHiddenRows) {
    // Rows of the sheet: 1 home and A0611_0, 2 A0611_1, 3 A0611_2.
    std::vector<std::string> names = {"x1", "x2", "x3", "x4", "x5", "x6", "x7"};
    names.insert(names.end(), {"A0611_0", "p", "p", "p", "p", "p", "p", "p", "A0611_1"});
    names.insert(names.end(), {"p", "p", "p", "p", "p", "p", "p", "A0611_2"});
    edit::TBaseCommon& handler = Handler("A06", 3, names, {2, 3, 4});
    // The hidden rows are given by number, so the test first makes sure that A0611_1 really lies
    // on row 3.
    ASSERT_EQ(PlaceOf("A0611_1").row, 3);
    SetValue(Set("A06", 3), 1, "A0611", "shown");
    handler.WriteToGrid();
    // Only row 1 of the set has a value, so only its sheet row appears; the rows of its empty
    // neighbours stay hidden.
    EXPECT_FALSE(sheet.IsRowHidden(3));
    EXPECT_TRUE(sheet.IsRowHidden(2));
    EXPECT_TRUE(sheet.IsRowHidden(4));
}

TEST_F(BaseCommon, AFilledPostCategoryShowsItsBlockOfFiveRows) {
    // One post category cell per sheet row from row 4 on; rows 2 to 12 hidden.
    std::vector<std::string> names(23, "p");
    for (int post = 0; post < 4; ++post) {
        names.push_back("A0222_" + std::to_string(post));
        names.insert(names.end(), 7, "q");
        // The last of the seven fillers becomes the post's A0243 cell, eight names after the same
        // cell of the previous post.
        names.back() = "A0243_" + std::to_string(post);
    }
    const std::vector<int> hidden = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    edit::TBaseCommon& handler = Handler("A02", 4, names, hidden);
    const int categoryRow = PlaceOf("A0222_3").row;
    ASSERT_EQ(categoryRow, 7);
    TCommonStru& set = Set("A02", 4);
    // Post 2 gets a value outside its category cell, which lies on row 6. Were that enough, its
    // block of rows 4 to 8 would appear, and row 4 would be missing from the hidden ones below.
    SetValue(set, 2, "A0243", "20100101");
    SetValue(set, 3, "A0222", "01");
    handler.WriteToGrid();
    std::vector<int> stillHidden;
    for (const int row : hidden) {
        if (sheet.IsRowHidden(row)) {
            stillHidden.push_back(row);
        }
    }
    // The category on row 7 shows two rows on either side of it, 5 to 9.
    EXPECT_EQ(stillHidden, (std::vector<int>{2, 3, 4, 10, 11, 12}))
        << "only the category cell shows a post's rows";
}

TEST_F(BaseCommon, ResumeCellShowsTheLaidOutTextAndKeepsTheRaw) {
    edit::TBaseCommon& handler = Handler("A01", 1, {"JL", "A0101"});
    TCommonStru& base = Set("A01");
    std::string resume = "1998.07--2002.07 某大学学生";
    int fontSize = 9;
    // The handler keeps hold of both variables rather than copies of their values, which the later
    // change to the text relies on.
    handler.BindResume(resume, fontSize);
    std::vector<std::pair<std::string, int>> finished;
    // Records each call and returns the text in brackets, so the laid-out form can be told from
    // the raw one.
    handler.SetResumeEditFinish([&finished](const std::string& text, int approval) {
        finished.emplace_back(text, approval);
        return "[" + text + "]";
    });
    SetValue(base, 0, "JL", resume);
    handler.WriteToGrid();
    ASSERT_EQ(finished.size(), 1U);
    EXPECT_EQ(finished[0], std::make_pair(resume, 99));
    const edit::TcellPositioin cell = PlaceOf("JL");
    EXPECT_EQ(sheet.GetCellText(cell.col, cell.row), "[" + resume + "]");
    EXPECT_EQ(sheet.GetCellFontSize(cell.col, cell.row), 9);

    // Changed after binding and not written to the grid: the cell still shows the older text in
    // brackets, so the new value can only come through the bound string.
    resume = "2002.07-- 某局科员";
    handler.ReadFromGrid();
    EXPECT_EQ(Value(base, 0, "JL"), resume) << "the raw text, not the cell's";
}

TEST_F(BaseCommon, LookupsSetTheCursorCell) {
    edit::TBaseCommon& handler = Handler("A01", 1, {"A0101", "A0104"});
    Put("A0104", "男", "1");
    EXPECT_EQ(handler.GetNamedCode("A0104"), "1");
    // A successful lookup leaves the cursor on the cell it found, even when only its code was
    // asked for.
    EXPECT_EQ(handler.CurRow(), PlaceOf("A0104").row);
    EXPECT_EQ(handler.CurCol(), PlaceOf("A0104").col);
    EXPECT_EQ(handler.GetNamedText("missing"), "");
    // A failed lookup resets both coordinates, so the previous cell is not mistaken for the
    // result.
    EXPECT_EQ(handler.CurCol(), -1);
    EXPECT_EQ(handler.CurRow(), -1);
    handler.SetNamedText("missing", "x");
    EXPECT_EQ(handler.CurCol(), -1) << "an unknown name moves nothing";
    EXPECT_TRUE(handler.RowEmpty());
}

TEST(IsMultiRowSet, TheSevenSetsOfRowSlots) {
    for (const char* code : {"A06", "A61", "A60", "A08", "A02", "A14Z3", "A11"}) {
        EXPECT_TRUE(edit::TBaseCommon::IsMultiRowSet(code)) << code;
    }
    // A14 is only a prefix of A14Z3 and a02 differs in case; neither counts, so codes are compared
    // whole and as written.
    for (const char* code : {"A01", "A37", "A29", "A31", "A57", "A14", "a02"}) {
        EXPECT_FALSE(edit::TBaseCommon::IsMultiRowSet(code)) << code;
    }
}

TEST(CellIndex, NamesPlacesAndTheTemplatesHiddenRows) {
    edit::TSheet sheet;
    sheet.SetSize(3, 7);
    sheet.SetCellName(2, 1, "A0101");
    sheet.SetCellName(1, 2, "A0104@");
    sheet.SetCellName(3, 2, "a0101"); // a second cell of the same name
    sheet.SetCellName(2, 4, "A0215B_0");
    sheet.SetCellName(2, 6, "A0222_0");
    sheet.SetCellName(3, 7, "A0601_0");
    sheet.HideRows(4, 7);
    const edit::TCellIndex index(sheet);

    EXPECT_EQ(index.Find("A0101"), (edit::TcellPositioin{2, 1}));
    // The @ is dropped wherever it stands and case is ignored; of two matching cells the first one
    // by row wins.
    EXPECT_EQ(index.Find("@a0101"), (edit::TcellPositioin{2, 1}));
    EXPECT_EQ(index.Find("A0104"), (edit::TcellPositioin{1, 2}));
    EXPECT_FALSE(index.Find("A0107").has_value());

    EXPECT_EQ(index.TabOrder().at("A0101"), 0);
    EXPECT_EQ(index.TabOrder().at("A0104@"), 1);
    // Positions count the named cells row by row from 0. This spelling has its own entry beside
    // A0101, unlike in Find.
    EXPECT_EQ(index.TabOrder().at("a0101"), 2);
    EXPECT_EQ(index.TabOrder().at("A0601_0"), 5);
    EXPECT_EQ(index.TabOrder().count("A0104"), 0U) << "the tab order keeps names as written";

    // A0215B_0 on 4 adds 3, A0222_0 on 6 adds 4, A0601_0 on 7 adds nothing.
    EXPECT_EQ(index.HiddenRows(), (std::vector<int>{3, 4, 6, 7}));
}

} // namespace
} // namespace osmir
