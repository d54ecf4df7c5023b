// The code picker's decisions: the table mode, the page for the typed text, what the quick
// search finds by initials and by characters, which picks are refused with which notice, and
// what a pick writes into code and text fields.
#include "base/processwide.h"
#include "model/codesearch.h"
#include "model/nodeinfos.h"
#include "model/opencodestru.h"
#include "support/codetablefill.h"
#include "support/pickerfields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace osmir {
namespace {

TEST(CodePicker, OnlyTheOrganisationTableIsAskedInThePickerMode) {
    EXPECT_EQ(PickerTableMode("B01"), "3");
    EXPECT_EQ(PickerTableMode("b01"), "") << "the organisation table's name is compared exactly";
    EXPECT_EQ(PickerTableMode("GB2261"), "");
    EXPECT_EQ(PickerTableMode(""), "");
}

TEST(CodePicker, TheResultsPageShowsWhileMoreThanBlanksIsTyped) {
    struct Case {
        std::string_view typed;
        PickerPage page;
    };
    const std::vector<Case> cases = {
        {"", PickerPage::Tree},     {"  ", PickerPage::Tree},      {"\t \n", PickerPage::Tree},
        {"z", PickerPage::Matches}, {" 中 ", PickerPage::Matches}, {"0", PickerPage::Matches},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageForTypedText(c.typed), c.page) << '"' << c.typed << '"';
    }
}

// The codes of the results, joined by blanks.
std::string Codes(const TCodeMatches& results) {
    std::string codes;
    for (const TCodeMatch& match : results) {
        codes += (codes.empty() ? "" : " ") + match.Code;
        EXPECT_EQ(match.Node->GetCode(), match.Code);
    }
    return codes;
}

TEST(CodePicker, QuickSearchMatchesInitialsAndCharactersRegardlessOfCase) {
    TOpenCode table;
    test::FillCodeTable(table, test::PartyLines());
    struct Case {
        std::string_view typed;
        std::string_view codes;
    };
    const std::vector<Case> cases = {
        {"", "01 02 12 13"},  // every node that can be chosen, the grouping node left out
        {"zg", "01 02"},      // initials ZGGCD and ZGGMDGMWYH, typed in lower case
        {"z", "01 02 12 13"}, // one letter (QZ, QTXZ too): cached under "Z"
        {"ZG", "01 02"},      // upper case, now narrowed from the cached "Z"
        {"gmd", "02"},        // initials inside
        {"共产", "01"},       // characters of a caption
        {"国", "01 02"},      // one character
        {"qt", "13"},         // Latin letters of a caption, lower case typed
        {"t小", "13"},        // letters and characters mixed
        {"党派", ""},         // the grouping node is never a result
        {"k", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Codes(QuickSearch(table, c.typed)), c.codes) << c.typed;
    }
}

TEST(CodePicker, PicksAreRefusedForNothingSelectedAndForGroupingNodes) {
    TOpenCode table;
    test::FillCodeTable(table, {"1=`组|0", "1.1=1`甲|1", "1.2=1`乙|", "1.3=1`丙|2"});
    const TNodeInfos* grouping = table.FindNode("1");
    struct Case {
        PickerPage page;
        const TNodeInfos* node;
        PickRefusal refusal;
        std::string_view message;
    };
    const std::vector<Case> cases = {
        {PickerPage::Tree, nullptr, PickRefusal::NoNodeSelected, "请选择一个节点！"},
        {PickerPage::Matches, nullptr, PickRefusal::NoResultSelected, "请选择一个代码！"},
        {PickerPage::Tree, grouping, PickRefusal::NotChoosable, "当前节点不能选择！"},
        {PickerPage::Matches, grouping, PickRefusal::NotChoosable, "当前节点不能选择！"},
        {PickerPage::Tree, table.FindNode("1.1"), PickRefusal::None, ""},
        // Only "0" refuses: an empty or unexpected flag may be picked.
        {PickerPage::Tree, table.FindNode("1.2"), PickRefusal::None, ""},
        {PickerPage::Matches, table.FindNode("1.3"), PickRefusal::None, ""},
    };
    for (const Case& c : cases) {
        const PickRefusal refusal = CheckPick(c.page, c.node);
        EXPECT_EQ(refusal, c.refusal) << (c.node == nullptr ? "none" : c.node->GetCode());
        EXPECT_EQ(PickRefusalMessage(refusal), c.message);
    }
}

TEST(CodePicker, ACodeFieldTakesTheCodeAndShowsItsCaptionATextFieldTakesTheCaption) {
    ProcessWide<TOpenCodeStru> codeTables;
    codeTables->AddFixedTable(test::kPartyTable, test::PartyLines());
    const test::PickerFields fields;
    const TCodePick party{"01", "中国共产党"};

    StorePick(fields.Field("A0141"), party);
    EXPECT_EQ(fields.Field("A0141").GetValue(), "01");
    EXPECT_EQ(fields.Shown("A0141"), "中国共产党");
    StorePick(fields.Field("A0141A"), party);
    EXPECT_EQ(fields.Field("A0141A").GetValue(), "中国共产党");
    EXPECT_EQ(fields.Shown("A0141A"), "中国共产党");

    // What Clear picks empties both the value and what the edit shows.
    StorePick(fields.Field("A0141"), TCodePick{});
    EXPECT_EQ(fields.Field("A0141").GetValue(), "");
    EXPECT_EQ(fields.Shown("A0141"), "");
}

} // namespace
} // namespace osmir
