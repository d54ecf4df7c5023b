// The small registration sheet of the set handlers' tests.
#include "sheethandlerfixture.h"

#include "base/clock.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/psnstru.h"

namespace osmir::test {

namespace {

// Every entry is a code, the separator =`, its caption and |1. A test that types a code from one
// of these tables finds only the few listed here, so a new code has to be added first.
void FillCodeTables(TOpenCodeStru& tables) {
    tables.AddFixedTable("GB2261A", {"1=`男|1", "2=`女|1"});
    tables.AddFixedTable("GB3304", {"01=`汉族|1", "02=`蒙古族|1"});
    tables.AddFixedTable("KHJG", {"1=`优秀|1", "2=`称职|1", "3=`基本称职|1"});
    tables.AddFixedTable("ZWJB", {"0122=`处级正职|1", "0131=`科级正职|1", "0132=`科级副职|1"});
    tables.AddFixedTable("GB4658", {"11=`研究生|1", "21=`大学本科|1", "31=`大学专科|1"});
    tables.AddFixedTable("GWLB", {"01=`公务员、参照管理人员岗位|1", "02=`其他岗位|1"});
    tables.AddFixedTable("ZYJSZW", {"010=`高级工程师|1", "020=`工程师|1"});
}

} // namespace

// The members are built before this body, so the database and the code tables exist when it runs.
// Set makes sure A01 has a row 0, but writes A0000 only into rows it adds; SetValue covers a row
// that was already there.
SheetHandlerTest::SheetHandlerTest() {
    Clock::SetFixedToday(CivilDate{2024, 6, 14});
    FillCodeTables(*codeTables);
    SetValue(Set("A01"), 0, "A0000", std::string(kPerson));
}

// The fixed date is static state that outlives the fixture, so it is taken back here and does not
// reach the next test.
SheetHandlerTest::~SheetHandlerTest() {
    Clock::SetFixedToday(std::nullopt);
}

void SheetHandlerTest::LayOut(const std::vector<std::string>& names,
                              const std::vector<int>& hiddenRows) {
    // The last name sits in row 1 + size / 8, so this is one row more. Ten names end at position
    // 10, column 3 of row 2; rows is 3 and the sheet gets 7.
    const int rows = 2 + static_cast<int>(names.size()) / kColumns;
    sheet.SetSize(kColumns, rows + 4);
    sheet.SetCellName(1, 1, std::string(kHome));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Position 0 belongs to kHome, so the names count from 1: the seventh lands in column 8 of
        // row 1, the eighth in column 1 of row 2.
        const int position = static_cast<int>(i) + 1;
        const int col = 1 + position % kColumns;
        const int row = 1 + position / kColumns;
        sheet.SetCellName(col, row, names[i]);
        sheet.SetCellInput(col, row, edit::kInputEditable);
    }
    for (const int row : hiddenRows) {
        sheet.HideRows(row, row);
    }
    // Built after all the names are set; a second LayOut replaces the index.
    index_.emplace(sheet);
    ClearSheet();
}

std::vector<std::string> SheetHandlerTest::RowCells(std::initializer_list<std::string_view> fields,
                                                    int slots) {
    std::vector<std::string> names;
    // Slot by slot, not field by field: fields A and B with two slots give A_0, B_0, A_1, B_1.
    for (int row = 0; row < slots; ++row) {
        for (const std::string_view field : fields) {
            names.push_back(std::string(field) + "_" + std::to_string(row));
        }
    }
    return names;
}

edit::TcellPositioin SheetHandlerTest::PlaceOf(std::string_view name) const {
    // LayOut must have run, since index_ is empty until then. An unknown name marks the test
    // failed but lets it go on with a default position.
    const std::optional<edit::TcellPositioin> place = index_->Find(name);
    if (!place) {
        ADD_FAILURE() << "the test sheet has no cell " << name;
        return {};
    }
    return *place;
}

void SheetHandlerTest::Put(std::string_view name, std::string text, std::string code) {
    const edit::TcellPositioin place = PlaceOf(name);
    sheet.SetCellText(place.col, place.row, std::move(text));
    // A Put without a code writes an empty one, so no code from an earlier Put stays beside the
    // new text.
    sheet.SetCellValue(place.col, place.row, std::move(code));
}

void SheetHandlerTest::Put(const TCellEntries& cells) {
    for (const TCellEntry& cell : cells) {
        Put(cell.name, cell.text, cell.code);
    }
}

void SheetHandlerTest::ClearSheet() {
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        for (int col = 1; col <= sheet.GetColCount(); ++col) {
            sheet.SetCellText(col, row, {});
            sheet.SetCellValue(col, row, {});
        }
    }
    sheet.MoveTo(1, 1);
    // Names, input kinds and hidden rows stay; only texts, codes, the cursor and the messages are
    // reset.
    messages.shown.clear();
}

std::string SheetHandlerTest::TextOf(std::string_view name) const {
    const edit::TcellPositioin place = PlaceOf(name);
    return sheet.GetCellText(place.col, place.row);
}

std::string SheetHandlerTest::CodeOf(std::string_view name) const {
    const edit::TcellPositioin place = PlaceOf(name);
    return sheet.GetCellValue(place.col, place.row);
}

std::string SheetHandlerTest::CursorCell() const {
    return sheet.GetCellName(sheet.GetCurrentCol(), sheet.GetCurrentRow());
}

TCommonStru& SheetHandlerTest::Set(std::string_view code, int rows) {
    TCommonStru* set = CurrentPsnStru().FindSet(code);
    if (set == nullptr) {
        throw std::logic_error("no set " + std::string(code));
    }
    // Rows are only ever added: a set that already holds more than asked keeps them all.
    while (set->RowCount() < rows) {
        set->Append();
        set->FieldByName("A0000").SetValue(std::string(kPerson));
    }
    set->First();
    return *set;
}

std::string SheetHandlerTest::Value(TCommonStru& set, int row, std::string_view field) {
    set.SetRowIndex(row);
    std::string value = set.FieldByName(field).GetValue();
    // The set is left on its first row, not on the row it was on before the call.
    set.First();
    return value;
}

void SheetHandlerTest::SetValue(TCommonStru& set, int row, std::string_view field,
                                std::string value) {
    set.SetRowIndex(row);
    set.FieldByName(field).SetValue(std::move(value));
    set.First();
}

void SheetHandlerTest::ExpectOutcome(const TRuleCase& ruleCase, bool passed) const {
    // An empty message means the check must pass; the case's cursor field is then ignored and the
    // cursor must still be home.
    if (ruleCase.message.empty()) {
        EXPECT_TRUE(passed);
        // The streamed front() is evaluated only when the expectation fails, so there is a message
        // to show by then.
        EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
        EXPECT_EQ(CursorCell(), kHome);
        return;
    }
    EXPECT_FALSE(passed);
    // The whole list is compared, so a second message fails the case even if the first is right.
    EXPECT_EQ(messages.shown, std::vector<std::string>{ruleCase.message});
    EXPECT_EQ(CursorCell(), ruleCase.cursor);
}

} // namespace osmir::test
