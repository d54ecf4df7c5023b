// The shipped registration sheet template (Table/gwy.cll) against the rules of the form that
// loads it: the cells the form and the set handlers look up, the row slots of every multi-row
// set, the empty slots hidden and nothing else, the add-a-row buttons closing their groups, the
// photo range, the resume box's size, the drop-downs and pickers, and every named field present
// in its set of the field definitions. Each rule is also shown to catch a template that breaks it.
//
// The template is loaded into a sheet as the registration form loads it, and the rules are
// checked on what the sheet then holds.
#include "base/apppaths.h"
#include "base/fileio.h"
#include "edit/sheet.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/psnstru.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace osmir {
namespace {

// ---- The template as the sheet holds it -------------------------------------------------------

// A named cell of the loaded sheet with what the rules look at.
struct TemplateCell {
    std::string name; // as the form looks it up: every "@" dropped
    edit::TCellRange range;
    int input = edit::kInputLocked;
    std::string button;
    std::string drop; // the items joined by "|"
    int widthPixels = 0;
    int heightPixels = 0;

    bool IsEditable() const { return input == edit::kInputEditable; }
};

struct SheetTemplate {
    int cols = 0;
    int rows = 0;
    std::set<int> hiddenRows;
    std::vector<TemplateCell> cells;
};

std::string JoinedItems(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        joined += (joined.empty() ? "" : "|") + item;
    }
    return joined;
}

// Loads the text into a sheet, as the registration form does, and takes its named cells.
SheetTemplate ReadSheetTemplate(const std::string& text) {
    edit::TSheet sheet;
    sheet.LoadTemplateText(text, "gwy.cll");
    SheetTemplate result{sheet.GetColCount(), sheet.GetRowCount(), {}, {}};
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        if (sheet.IsRowHidden(row)) {
            result.hiddenRows.insert(row);
        }
    }
    for (const edit::TCellPos& pos : sheet.NamedCells()) {
        std::string name = sheet.GetCellName(pos.col, pos.row);
        std::erase(name, '@');
        const edit::TCellRange range = sheet.GetMergedRange(pos.col, pos.row);
        int width = 0;
        for (int col = range.col1; col <= range.col2; ++col) {
            width += sheet.GetColWidth(col);
        }
        int height = 0;
        for (int row = range.row1; row <= range.row2; ++row) {
            height += sheet.GetRowHeight(row);
        }
        result.cells.push_back({std::move(name), range, sheet.GetCellInput(pos.col, pos.row),
                                sheet.GetCellButtonText(pos.col, pos.row),
                                JoinedItems(sheet.GetCellDropList(pos.col, pos.row)), width,
                                height});
    }
    return result;
}

// ---- What the form expects of the template ------------------------------------------------------

struct MultiRowSet {
    std::string_view code;
    std::string_view prefix; // the first three characters of its cell names
    int slots;
};

constexpr MultiRowSet kMultiRowSets[] = {
    {"A06", "A06", 4},  {"A61", "A61", 15},  {"A60", "A60", 7}, {"A08", "A08", 6},
    {"A02", "A02", 20}, {"A14Z3", "A14", 4}, {"A11", "A11", 4},
};

// The set a cell belongs to, chosen by the first three characters of its name; empty for none.
std::string SetOfName(std::string_view name) {
    static const std::map<std::string, std::string, std::less<>> sets = {
        {"A01", "A01"}, {"A37", "A37"}, {"A29", "A29"},  {"A06", "A06"},
        {"A61", "A61"}, {"A60", "A60"}, {"A31", "A31"},  {"A08", "A08"},
        {"A02", "A02"}, {"A11", "A11"}, {"A14", "A14Z3"}};
    const auto found = sets.find(name.substr(0, 3));
    return found == sets.end() ? std::string() : found->second;
}

bool IsMultiRowSet(std::string_view set) {
    return std::ranges::any_of(kMultiRowSets, [&](const auto& s) { return s.code == set; });
}

// A cell name split into its field and, for a multi-row set, its row: "A0801B_3" is A0801B in row
// 3; row -1 when the name has no "_" after its first character, -2 when no number follows it.
struct FieldRef {
    std::string field;
    int row = -1;
};

FieldRef FieldOfName(const std::string& name) {
    const auto underscore = name.find('_');
    if (underscore == std::string::npos || underscore == 0) {
        return {name, -1};
    }
    const std::string digits = name.substr(underscore + 1);
    const bool isNumber =
        !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
    return {name.substr(0, underscore), isNumber ? std::stoi(digits) : -2};
}

bool IsSpecialName(const std::string& name) {
    return name.starts_with("btn_") || name == "photo";
}

class TemplateRules {
public:
    TemplateRules(const SheetTemplate& sheet, const TPsnStru& schema)
        : sheet_(sheet), schema_(schema) {
        std::set<std::string> lookupKeys; // the form looks names up without regard to case
        for (const TemplateCell& cell : sheet_.cells) {
            std::string key = cell.name;
            std::ranges::transform(key, key.begin(),
                                   [](unsigned char c) { return std::toupper(c); });
            if (!lookupKeys.insert(key).second) {
                Fault("the name " + cell.name + " is used twice");
            }
            byName_.emplace(cell.name, &cell);
        }
    }

    std::vector<std::string> Faults() {
        for (const MultiRowSet& set : kMultiRowSets) {
            if (set.code != "A02") {
                slotRows_[set.code] = FindSlotRows(set);
            }
        }
        CheckFormCells();
        CheckFields();
        CheckRowSlots();
        CheckPhoto();
        CheckResumeBox();
        CheckHiddenRows();
        CheckRevealButtons();
        CheckPostBlocks();
        CheckControls();
        return faults_;
    }

private:
    void Fault(std::string text) { faults_.push_back(std::move(text)); }

    const TemplateCell* Cell(const std::string& name) const {
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : found->second;
    }

    int RowOf(const std::string& name) const {
        const TemplateCell* cell = Cell(name);
        return cell == nullptr ? 0 : cell->range.row1;
    }

    void CheckFormCells() {
        std::vector<std::string> names = {
            "A0101",     "A0104",     "A0160",      "A0127A",   "A0141A",   "A0144",    "A0184",
            "A0107",     "A0134",     "A2904",      "A3104",    "A3714",    "A0192",    "A0192A",
            "JCQK",      "NDKHJG",    "JL",         "photo",    "btn_ZW",   "btn_UJC",  "btn_UNDKH",
            "btn_A0192", "btn_A0196", "btn_NDKHJG", "btn_JCQK", "btn_PXQK", "btn_JTCY", "btn_A08"};
        const std::pair<const char*, int> rowCells[] = {
            {"A0222_", 20}, {"A0215B_", 20}, {"A0201_", 20}, {"A02SORTID_", 20}, {"A0801B_", 6},
            {"A0802B_", 6}, {"A0827_", 6},   {"A0881_", 6},  {"A14Z304B_", 4},   {"A0601_", 4}};
        for (const auto& [prefix, rows] : rowCells) {
            for (int row = 0; row < rows; ++row) {
                names.push_back(prefix + std::to_string(row));
            }
        }
        for (const std::string& name : names) {
            if (Cell(name) == nullptr) {
                Fault("missing cell " + name);
            }
        }
    }

    // Every named cell is a field of its set; names outside the sets' prefixes (the resume and
    // the summaries the form writes itself) are fields of the base record.
    void CheckFields() {
        for (const auto& [name, cell] : byName_) {
            if (IsSpecialName(name)) {
                continue;
            }
            const std::string set = SetOfName(name).empty() ? "A01" : SetOfName(name);
            FieldRef ref = FieldOfName(name);
            if (set == "A02" && ref.field == "A02SORTID") {
                ref.field = "SORTID";
            }
            const TCommonStru* stru = schema_.FindSet(set);
            if (stru == nullptr || stru->FindField(ref.field) == nullptr) {
                Fault(name + ": no field " + ref.field + " in " + set);
            }
            if (IsMultiRowSet(set) != (ref.row >= 0)) {
                Fault(name + ": a cell of " + set + (IsMultiRowSet(set) ? " needs" : " takes no") +
                      " a row number");
            }
        }
    }

    // The cells of each multi-row set, by field: every field has a cell in every row slot.
    std::map<std::string, std::set<int>> SlotsByField(const MultiRowSet& set) const {
        std::map<std::string, std::set<int>> slots;
        for (const auto& [name, cell] : byName_) {
            if (SetOfName(name) == set.code) {
                const FieldRef ref = FieldOfName(name);
                slots[ref.field].insert(ref.row);
            }
        }
        return slots;
    }

    void CheckRowSlots() {
        for (const MultiRowSet& set : kMultiRowSets) {
            const auto slotsByField = SlotsByField(set);
            if (slotsByField.empty()) {
                Fault(std::string(set.code) + " has no cells");
            }
            for (const auto& [field, slots] : slotsByField) {
                for (int slot = 0; slot < set.slots; ++slot) {
                    if (!slots.contains(slot)) {
                        Fault(field + " has no cell for row slot " + std::to_string(slot));
                    }
                }
                if (!slots.empty() && *slots.rbegin() >= set.slots) {
                    Fault(field + " has a cell beyond the " + std::to_string(set.slots) +
                          " row slots of " + std::string(set.code));
                }
            }
        }
    }

    void CheckPhoto() {
        const TemplateCell* photo = Cell("photo");
        if (photo != nullptr && !(photo->range == edit::TCellRange{22, 1, 26, 4})) {
            Fault("the photo cell does not cover V1:Z4");
        }
    }

    // The resume is laid out for a box of 630 x 520 pixels; the cell is that box.
    void CheckResumeBox() {
        const TemplateCell* resume = Cell("JL");
        if (resume != nullptr && (resume->widthPixels != 630 || resume->heightPixels != 520)) {
            Fault("the resume box is not the 630 x 520 pixels the resume is laid out for");
        }
    }

    // The grid rows of the row slots of a set other than A02, in slot order: one row per slot,
    // shared by consecutive slots where the set puts several on a row.
    std::vector<int> FindSlotRows(const MultiRowSet& set) {
        std::vector<int> rows;
        for (int slot = 0; slot < set.slots; ++slot) {
            std::set<int> rowsOfSlot;
            for (const auto& [name, cell] : byName_) {
                if (SetOfName(name) == set.code && FieldOfName(name).row == slot) {
                    rowsOfSlot.insert(cell->range.row1);
                }
            }
            if (rowsOfSlot.size() != 1) {
                Fault(std::string(set.code) + " row slot " + std::to_string(slot) +
                      " is not on one grid row");
                continue;
            }
            if (rows.empty() || rows.back() != *rowsOfSlot.begin()) {
                rows.push_back(*rowsOfSlot.begin());
            }
        }
        return rows;
    }

    // The five rows of post `post`, centred on its category cell.
    std::vector<int> PostRows(int post) const {
        const int centre = RowOf("A0222_" + std::to_string(post));
        return {centre - 2, centre - 1, centre, centre + 1, centre + 2};
    }

    // Hidden: every row of every slot but the first of each set, and nothing else. Then the rows
    // the form hides again on clearing (a hidden row of a named cell, for A02 also the row above,
    // for a category cell the row two above) are the same rows.
    void CheckHiddenRows() {
        std::set<int> slotRows;
        for (const MultiRowSet& set : kMultiRowSets) {
            if (set.code == "A02") {
                for (int post = 1; post < set.slots; ++post) {
                    for (const int row : PostRows(post)) {
                        slotRows.insert(row);
                    }
                }
                continue;
            }
            const std::vector<int>& rows = slotRows_.at(set.code);
            for (size_t slot = 1; slot < rows.size(); ++slot) {
                slotRows.insert(rows[slot]);
            }
        }
        for (const int row : sheet_.hiddenRows) {
            if (!slotRows.contains(row)) {
                Fault("row " + std::to_string(row) + " is hidden but holds no empty slot");
            }
        }
        for (const int row : slotRows) {
            if (!sheet_.hiddenRows.contains(row)) {
                Fault("row " + std::to_string(row) + " is an empty slot but not hidden");
            }
        }
        std::set<int> rehidden;
        for (const auto& [name, cell] : byName_) {
            const int row = cell->range.row1;
            if (!sheet_.hiddenRows.contains(row)) {
                continue;
            }
            rehidden.insert(row);
            if (name.find("A0222_") != std::string::npos) {
                rehidden.insert(row - 2);
            } else if (name.starts_with("A02")) {
                rehidden.insert(row - 1);
            }
        }
        if (rehidden != sheet_.hiddenRows) {
            Fault("the form would hide other rows on clearing than the template hides");
        }
    }

    // Each add-a-row button closes its group: the rows above it in the group are the set's
    // hidden slots in order, the first slot just above the group, the button's own row shown.
    void CheckRevealButtons() {
        const struct {
            const char* button;
            const char* set;
            int groupRows;
        } buttons[] = {{"btn_A0196", "A06", 4},  {"btn_JCQK", "A14Z3", 4}, {"btn_PXQK", "A11", 4},
                       {"btn_NDKHJG", "A61", 5}, {"btn_A08", "A08", 6},    {"btn_JTCY", "A60", 7}};
        for (const auto& [button, setCode, groupRows] : buttons) {
            const std::vector<int>& rows = slotRows_.at(setCode);
            const int buttonRow = RowOf(button);
            std::vector<int> group;
            for (int row = buttonRow - groupRows + 1; row < buttonRow; ++row) {
                group.push_back(row);
            }
            if (rows.empty() || std::vector<int>(rows.begin() + 1, rows.end()) != group ||
                sheet_.hiddenRows.contains(buttonRow)) {
                Fault(std::string(button) + " does not close a group of " +
                      std::to_string(groupRows) + " rows of " + setCode);
            }
        }
        if (RowOf("btn_A0192") != PostRows(19).back() + 1) {
            Fault("btn_A0192 does not follow the last post");
        }
        for (const auto& [name, cell] : byName_) {
            if (name.starts_with("btn_") && cell->button.empty()) {
                Fault(name + " is not a button cell");
            }
        }
    }

    // Posts follow each other in five rows with the category in column 3 of the centre row; the
    // other sets' slot rows start with an editable cell in column 3, where a revealed row puts
    // the cursor.
    void CheckPostBlocks() {
        for (int post = 0; post < 20; ++post) {
            const TemplateCell* category = Cell("A0222_" + std::to_string(post));
            if (category == nullptr) {
                continue;
            }
            if (category->range.col1 != 3 || category->range.row1 != RowOf("A0222_0") + 5 * post) {
                Fault("A0222_" + std::to_string(post) + " is not in column 3 of its post's centre");
            }
        }
        for (const MultiRowSet& set : kMultiRowSets) {
            if (set.code == "A02") {
                continue;
            }
            for (const int row : slotRows_.at(set.code)) {
                const bool startsEditable = std::ranges::any_of(byName_, [&](const auto& entry) {
                    const edit::TCellRange& range = entry.second->range;
                    return range.row1 == row && range.col1 == 3 && entry.second->IsEditable();
                });
                if (!startsEditable) {
                    Fault("row " + std::to_string(row) + " has no editable cell in column 3");
                }
            }
        }
    }

    const TFieldInfo* FieldOfCell(const std::string& name) const {
        const std::string set = SetOfName(name);
        const TCommonStru* stru = set.empty() ? nullptr : schema_.FindSet(set);
        return stru == nullptr ? nullptr : stru->FindField(FieldOfName(name).field);
    }

    // The drop-downs the cell rules name offer their items; every other cell of a coded field
    // opens the code picker from its button, except the post name, which the form turns into a
    // picker itself.
    void CheckControls() {
        const std::pair<const char*, const char*> dropDowns[] = {
            {"A0104", "男|女"}, {"A0837", "全日制|在职"}, {"A0201D", "是|否"}, {"A0251D", "是|否"}};
        for (const auto& [name, cell] : byName_) {
            const std::string field = FieldOfName(name).field;
            const auto drop = std::ranges::find(dropDowns, field,
                                                [](const auto& d) { return std::string(d.first); });
            if (drop != std::end(dropDowns)) {
                if (cell->drop != drop->second) {
                    Fault(name + " is not the drop-down " + drop->second);
                }
                continue;
            }
            const TFieldInfo* info = FieldOfCell(name);
            if (info != nullptr && !info->GetCodeTable().empty() && field != "A0215B" &&
                cell->IsEditable() && cell->button != "..") {
                Fault(name + " is a code cell without its picker button");
            }
        }
    }

    const SheetTemplate& sheet_;
    const TPsnStru& schema_;
    std::map<std::string, const TemplateCell*> byName_;
    std::map<std::string_view, std::vector<int>> slotRows_; // sets other than A02
    std::vector<std::string> faults_;
};

// ---- The tests --------------------------------------------------------------------------------

class RegistrationSheetTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        const AppPaths paths(test::BuiltProgramDir());
        schema.LoadFromFile(paths.FieldDefinitionsFile(), PackageForm::Plain);
        shipped = ReadWholeFile(paths.GridTemplateFile());
    }

    std::vector<std::string> FaultsOf(const std::string& text) const {
        return TemplateRules(ReadSheetTemplate(text), schema).Faults();
    }

    TPsnStru schema;
    std::string shipped;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST_F(RegistrationSheetTemplate, TheShippedTemplateKeepsEveryRule) {
    const SheetTemplate sheet = ReadSheetTemplate(shipped);
    EXPECT_EQ(sheet.cols, 26);
    EXPECT_FALSE(sheet.cells.empty());
    EXPECT_EQ(FaultsOf(shipped), std::vector<std::string>()) << Joined(FaultsOf(shipped));
}

// A template broken in one way is refused for that reason; each case edits the shipped text.
TEST_F(RegistrationSheetTemplate, EachBrokenRuleIsFound) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* fault;
    } cases[] = {
        {"a post without its category cell",
         {{"name=\"A0222_7\"", "text=\"\""}},
         "missing cell A0222_7"},
        {"a field unknown to its set",
         {{"name=\"A0814_3\"", "name=\"A0814X_3\""}},
         "A0814X_3: no field A0814X in A08"},
        {"a row slot without its cell",
         {{"name=\"A6009_6\"", "text=\"\""}},
         "A6009 has no cell for row slot 6"},
        {"a name used twice",
         {{"name=\"A0111A@\"", "name=\"A0114A@\""}},
         "the name A0114A is used twice"},
        {"a name used twice in another case",
         {{"name=\"A0111A@\"", "name=\"a0114a\""}},
         "the name A0114A is used twice"},
        {"a photo over other cells",
         {{"cell V1:Z4 style=photo", "cell V1:Z3 style=photo"}},
         "the photo cell does not cover V1:Z4"},
        {"a resume box of another width",
         {{"colwidth C-U 35", "colwidth C-U 36"}},
         "the resume box is not the 630 x 520 pixels the resume is laid out for"},
        {"the last post shown",
         {{"hidden 36-130", "hidden 36-129"}},
         "row 130 is an empty slot but not hidden"},
        {"the first education row hidden",
         {{"hidden 17-21", "hidden 16-21"}},
         "row 16 is hidden but holds no empty slot"},
        {"the family and training buttons swapped",
         {{"name=\"btn_JTCY\"", "name=\"btn_SWAP\""},
          {"name=\"btn_PXQK\"", "name=\"btn_JTCY\""},
          {"name=\"btn_SWAP\"", "name=\"btn_PXQK\""}},
         "btn_JTCY does not close a group of 7 rows of A60"},
        {"a reveal cell that is no button",
         {{"style=reveal name=\"btn_A08\"", "style=foot name=\"btn_A08\""}},
         "btn_A08 is not a button cell"},
        {"the sex without its drop-down",
         {{"name=\"A0104\" drop=\"男|女\"", "name=\"A0104\""}},
         "A0104 is not the drop-down 男|女"},
        {"a code cell without its picker",
         {{"style=pick name=\"A0117\"", "style=input name=\"A0117\""}},
         "A0117 is a code cell without its picker button"},
    };
    for (const auto& [what, edits, fault] : cases) {
        std::string text = shipped;
        for (const auto& [from, to] : edits) {
            const auto at = text.find(from);
            ASSERT_NE(at, std::string::npos) << what << ": " << from;
            ASSERT_EQ(text.find(from, at + 1), std::string::npos) << what << ": " << from;
            text.replace(at, from.size(), to);
        }
        const auto faults = FaultsOf(text);
        EXPECT_NE(std::ranges::find(faults, std::string(fault)), faults.end()) << what << "\n"
                                                                               << Joined(faults);
    }
}

} // namespace
} // namespace osmir
