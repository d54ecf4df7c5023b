// A host that answers no event of the sheet view leaves every in-out argument as it came.
#include "edit/sheetevents.h"

#include <gtest/gtest.h>

#include <string>

namespace osmir::edit {
namespace {

class SilentHost : public TSheetEvents {};

TEST(SheetEvents, AnUnansweredEventChangesNoArgument) {
    SilentHost host;
    TSheetEvents& events = host;
    int approve = 1;
    std::string text = "张三";
    events.OnEditFinish(text, approve);
    events.OnChangeCell(2, 3, text);
    events.OnAllowMove(1, 1, 2, 2, approve);
    events.OnAllowEditCell(2, 2, approve);
    events.OnAllowInputFormula(2, 2, approve);
    events.OnPaste(2, 2, approve);
    events.OnCut(approve);
    EXPECT_EQ(approve, 1);
    EXPECT_EQ(text, "张三");
    int key = keys::kTab;
    events.OnKeyDown(key, TShiftState{.shift = true});
    EXPECT_EQ(key, keys::kTab);
}

} // namespace
} // namespace osmir::edit
