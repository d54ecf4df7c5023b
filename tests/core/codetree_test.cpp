// Trees over code tables: rows per level, node images, locating a code down hierarchical codes,
// and finding the next node by caption.
#include "model/codetableline.h"
#include "model/codetree.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "support/codetablefill.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
namespace {

using test::FillCodeTable;

std::string CodeOf(const TNodeInfos* node) {
    return node == nullptr ? "none" : std::string(node->GetCode());
}

// Three levels of organisation codes, a sibling that shares a prefix with a deeper code, and a
// second top-level node.
const std::initializer_list<std::string_view> kOrganisations = {
    "001=`省委|0",
    "001.001=001`组织部|1",
    "001.002=001`宣传部|1",
    "001.002.001=001.002`办公室|1",
    "001.0021=001`宣传部二|1",
    "002=`省政府|0",
    "002.001=002`办公室|1",
};

TEST(CodeTreeRows, GivesEachLevelInChainOrderAndEachNodeItsRow) {
    TOpenCode table;
    FillCodeTable(table, kOrganisations);
    const TCodeTreeRows rows(table);

    ASSERT_EQ(rows.Children(nullptr).size(), 2U);
    const TNodeInfos* province = rows.Children(nullptr)[0];
    EXPECT_EQ(CodeOf(province), "001");
    std::vector<std::string> children;
    for (const TNodeInfos* child : rows.Children(province)) {
        children.push_back(CodeOf(child));
        EXPECT_EQ(rows.Children(province).at(rows.Row(*child)), child);
    }
    EXPECT_EQ(children, (std::vector<std::string>{"001.001", "001.002", "001.0021"}));
    EXPECT_EQ(rows.Row(*table.FindNode("001.0021")), 2U);
    EXPECT_EQ(rows.Row(*table.FindNode("002")), 1U);
    EXPECT_TRUE(rows.Children(table.FindNode("001.001")).empty());
}

TEST(CodeTreeNodeImage, GroupingNodesTakeTheSecondPairOfImages) {
    struct Case {
        const char* line;
        NodeImageState state;
        int expected;
    };
    const std::vector<Case> cases = {
        {"01=`组|0", NodeImageState::Normal, 2},    {"01=`组|0", NodeImageState::Selected, 3},
        {"01=`男|1", NodeImageState::Normal, 0},    {"01=`男|1", NodeImageState::Selected, 1},
        {"01=`空|", NodeImageState::Normal, 0},     {"01=`其他|2", NodeImageState::Selected, 1},
        {"01=`零零|00", NodeImageState::Normal, 0},
    };
    for (const Case& tested : cases) {
        TOpenCode table;
        FillCodeTable(table, {tested.line});
        EXPECT_EQ(TreeNodeImageIndex(table.GetNode(0), tested.state), tested.expected)
            << tested.line;
    }
}

TEST(CodeTreeLocate, WalksDownThroughTheAncestorsWhoseCodesBeginTheWantedCode) {
    struct Case {
        std::vector<std::string_view> lines;
        std::string_view code;
        std::string expected;
    };
    const std::vector<std::string_view> organisations(kOrganisations);
    const std::vector<Case> cases = {
        {organisations, "001.002.001", "001.002.001"}, // third level, through 001 and 001.002
        {organisations, "002.001", "002.001"},         // below the second top-level node
        {organisations, "001", "001"},
        {organisations, "001.0021", "none"}, // 001.002 begins it and is taken as its ancestor
        {organisations, "001.009", "none"},  // unknown below a known ancestor
        {organisations, "009", "none"},
        {organisations, "", "none"},
        {organisations, "001.002.001.005", "none"},           // deeper than the tree
        {{"1=`一|1", "11=`十一|1", "2=`二|1"}, "11", "none"}, // flat: 1 taken as ancestor of 11
        {{"11=`十一|1", "1=`一|1"}, "11", "11"},
        {{"1=`一|1", "2=`二|1"}, "2", "2"},
        {{"A1=`甲|1"}, "a1", "none"}, // codes compare with their letter case
    };
    for (const Case& tested : cases) {
        TOpenCode table;
        test::FillCodeTable(table, tested.lines);
        EXPECT_EQ(CodeOf(LocateByCodePrefix(table, tested.code)), tested.expected)
            << "locating '" << tested.code << "'";
    }
}

TEST(CodeTreeFindByCaption, WalksThroughSuccessiveMatchesInLoadOrderWithoutWrapping) {
    TOpenCode table;
    FillCodeTable(table, kOrganisations);
    struct Case {
        const char* after; // null: nothing selected
        std::string_view text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {nullptr, "办公室", "001.002.001"},
        {"001.002.001", "办公室", "002.001"},
        {"002.001", "办公室", "none"}, // after the last match: no wrap-around
        {nullptr, "省", "001"},
        {"001", "省", "002"}, // the selected node itself is skipped
        {"001.001", "宣传部", "001.002"},
        {"001.002", "宣传部", "001.0021"}, // a caption that contains the text, not equals it
        {nullptr, "国务院", "none"},
    };
    for (const Case& tested : cases) {
        const TNodeInfos* after = tested.after == nullptr ? nullptr : table.FindNode(tested.after);
        EXPECT_EQ(CodeOf(FindNextByCaption(table, after, tested.text)), tested.expected)
            << "after " << (tested.after == nullptr ? "none" : tested.after) << " finding "
            << tested.text;
    }
}

TEST(CodeTreeFindByCaption, ComparesLetterCase) {
    TOpenCode table;
    FillCodeTable(table, {"01=`IT Dept|1", "02=`it office|1"});
    EXPECT_EQ(CodeOf(FindNextByCaption(table, nullptr, "it")), "02");
    EXPECT_EQ(CodeOf(FindNextByCaption(table, nullptr, "IT")), "01");
}

} // namespace
} // namespace osmir
