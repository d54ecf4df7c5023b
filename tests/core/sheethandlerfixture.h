// A small registration sheet for the set handlers' tests: the named cells a test needs, laid
// out in template order, on a scratch database whose documents hold one person, with the code
// tables the captions come from and today fixed.
#pragma once

#include "base/processwide.h"
#include "edit/cellindex.h"
#include "edit/sheet.h"
#include "edit/sheetmessages.h"
#include "model/commonstru.h"
#include "model/opencodestru.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir::test {

class RecordedMessages final : public edit::TSheetMessages {
public:
    void ShowError(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// A cell's text and code as a test puts them.
struct TCellEntry {
    TCellEntry(std::string cellName, std::string cellText, std::string cellCode = {})
        : name(std::move(cellName)), text(std::move(cellText)), code(std::move(cellCode)) {}

    std::string name;
    std::string text;
    std::string code;
};
using TCellEntries = std::vector<TCellEntry>;

// A rule case: the cells typed, the message expected (none: the check passes) and the cell the
// cursor is expected on.
struct TRuleCase {
    std::string what;
    TCellEntries cells;
    std::string message;
    std::string cursor;
};

class SheetHandlerTest : public ::testing::Test {
public:
    static constexpr std::string_view kPerson = "P1";
    // The cell at (1, 1), current before every check: the cursor stays there unless a rule
    // moves it.
    static constexpr std::string_view kHome = "home";

    SheetHandlerTest();
    ~SheetHandlerTest() override;

    // Field + "_" + n of every field, for n = 0 .. slots - 1.
    static std::vector<std::string> RowCells(std::initializer_list<std::string_view> fields,
                                             int slots);

protected:
    // Puts the names into editable cells of a sheet, kColumns to a row after kHome, and builds
    // the index. `hiddenRows`: sheet rows hidden as the template hides them.
    void LayOut(const std::vector<std::string>& names, const std::vector<int>& hiddenRows = {});
    const edit::TCellIndex& Index() const { return *index_; }
    edit::TcellPositioin PlaceOf(std::string_view name) const;

    void Put(std::string_view name, std::string text, std::string code = {});
    void Put(const TCellEntries& cells);
    // Every cell back to empty text and code, the cursor home, no message recorded.
    void ClearSheet();
    std::string TextOf(std::string_view name) const;
    std::string CodeOf(std::string_view name) const;
    // The name of the current cell.
    std::string CursorCell() const;

    // The set of the document in force with `rows` rows of the person (rows added as needed).
    static TCommonStru& Set(std::string_view code, int rows = 1);
    static std::string Value(TCommonStru& set, int row, std::string_view field);
    static void SetValue(TCommonStru& set, int row, std::string_view field, std::string value);

    // Runs the check on every case on a cleared sheet and compares message and cursor.
    template <typename Check> void ExpectRules(const std::vector<TRuleCase>& cases, Check check) {
        for (const TRuleCase& ruleCase : cases) {
            SCOPED_TRACE(ruleCase.what);
            ClearSheet();
            Put(ruleCase.cells);
            const bool passed = check();
            ExpectOutcome(ruleCase, passed);
        }
    }

    static constexpr int kColumns = 8;

    ScratchDatabase db;
    ProcessWide<TOpenCodeStru> codeTables;
    edit::TSheet sheet;
    RecordedMessages messages;

private:
    void ExpectOutcome(const TRuleCase& ruleCase, bool passed) const;

    std::optional<edit::TCellIndex> index_;
};

} // namespace osmir::test
