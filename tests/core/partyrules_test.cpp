// The party membership entry's decisions: which first party asks for a date, which parties the
// second and third may not name, the checks of a save in their order, and the party text with
// its two forms of an empty one.
#include "edit/partyrules.h"

#include <gtest/gtest.h>

#include <string>

namespace osmir::edit {
namespace {

// The date question is decided by a party's code, the restriction on the other boxes by its name.
// An empty code asks for no date.
TEST(PartyRules, OnlyTheCommunistPartysMembersAskForADate) {
    EXPECT_TRUE(AsksForJoiningDate("01"));
    EXPECT_TRUE(AsksForJoiningDate("02"));
    EXPECT_FALSE(AsksForJoiningDate("03"));
    EXPECT_FALSE(AsksForJoiningDate(""));
    EXPECT_TRUE(OnlyFirstPartyMayName("中共党员"));
    EXPECT_TRUE(OnlyFirstPartyMayName("预备党员"));
    EXPECT_FALSE(OnlyFirstPartyMayName("中国民主同盟"));
}

// The boxes are listed as first party, joining date, second party, third party. "197813" fails for
// its month 13 and "1978" for its length. "Abc" and " abc " count as the same name, so case and
// outer blanks are ignored, while several empty boxes are not duplicates of each other.
TEST(PartyRules, ASaveIsRefusedByTheFirstFailingCheck) {
    const struct {
        TPartyBoxes boxes;
        bool dateEnabled = false;
        const char* message = ""; // empty: accepted
        PartyBox box = PartyBox::First;
        // Expected to be true for the duplicate names and false for the date faults.
        bool reverts = false;
    } cases[] = {
        {{"中共党员", "", "", ""},
         true,
         "如果第一党派为中共党员、预备党员则入党时间不能为空！",
         PartyBox::Joined,
         false},
        {{"中共党员", "197813", "", ""},
         true,
         "“参加时间”日期格式不正确，只能输入6位或者8位有效日期，如：197812或者19781112",
         PartyBox::Joined,
         false},
        {{"中共党员", "1978", "", ""},
         true,
         "“参加时间”日期格式不正确，只能输入6位或者8位有效日期，如：197812或者19781112",
         PartyBox::Joined,
         false},
        // A disabled date box is not checked.
        {{"群众", "", "", ""}, false, "", PartyBox::First, false},
        {{"Abc", "", " abc ", ""},
         false,
         "第一党派和第二党派不能为相同的名称！",
         PartyBox::Second,
         true},
        {{"九三学社", "", "", "九三学社"},
         false,
         "第一党派和第三党派不能为相同的名称！",
         PartyBox::Third,
         true},
        {{"", "", "中国民主同盟", "中国民主同盟"},
         false,
         "第二党派和第三党派不能为相同的名称！",
         PartyBox::Third,
         true},
        {{"中共党员", "197807", "中国民主同盟", "九三学社"}, true, "", PartyBox::First, false},
        {{"", "", "", ""}, false, "", PartyBox::First, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes.first + "|" + c.boxes.joined + "|" + c.boxes.second + "|" +
                     c.boxes.third);
        const auto refusal = CheckPartyBoxes(c.boxes, c.dateEnabled);
        // An accepted row has no refusal to look into, so its box and reverts values are not used.
        if (std::string(c.message).empty()) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->box, c.box);
        EXPECT_EQ(refusal->revertsParty, c.reverts);
    }
}

// A first party of 中共党员 leaves only its date, cut to the month: "19780701" becomes "1978.07".
// Other parties are joined by 、 in full-width parentheses, with 九三学社 shortened to 九三. With both,
// the date follows the other party in plain parentheses.
TEST(PartyRules, ThePartyText) {
    const struct {
        TPartyBoxes boxes;
        const char* dialogText = "";
        const char* sheetText = "";
    } cases[] = {
        {{"中共党员", "19780701", "", ""}, "1978.07", "1978.07"},
        {{"中国民主同盟", "", "九三学社", ""}, "（中国民主同盟、九三）", "（中国民主同盟、九三）"},
        {{"", "", "", ""}, "（）", ""},
        {{"中共党员", "197807", "中国民主同盟", ""},
         "中国民主同盟(1978.07)",
         "中国民主同盟(1978.07)"},
        {{"", "", "", "九三学社"}, "（九三）", "（九三）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialogText);
        // The two modes differ only when no party and no date is given: （） for the first, an empty
        // text for the second.
        EXPECT_EQ(ComposePartyText(c.boxes, EmptyParties::Parentheses), c.dialogText);
        EXPECT_EQ(ComposePartyText(c.boxes, EmptyParties::Nothing), c.sheetText);
    }
}

} // namespace
} // namespace osmir::edit
