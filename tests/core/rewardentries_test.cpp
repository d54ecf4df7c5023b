// The rewards and punishments entry's decisions: the sentences, the checks of a save in their
// order, the lines and rows that saving and deleting change, the description made of every line,
// and which keys the digits-only boxes take.
#include "edit/rewardentries.h"
#include "support/summarydocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace osmir::edit {
namespace {

using test::SummaryDocument;

// Puts rows into the summary document's rewards set, builds TRewardEntries over that set, and
// compares what the entries show with what the columns hold afterwards. Tests that need rows first
// create a SummaryDocument, since its static calls and Rewards() work on the same set. Codes come
// from Pick or from the selected row, texts come from the boxes, and Save brings both together in
// a row. The sentence functions and the key check are tested on their own, without a document.
TCommonStru& Rewards() {
    return SummaryDocument::Set(kRewardsSet);
}

void AddPunishment() {
    SummaryDocument::AddRow(kRewardsSet, {{"A14Z304B", "020101"},
                                          {"A14Z304A", "警告"},
                                          {"A14Z307", "20100305"},
                                          {"A14Z311A", "某局"},
                                          {"A14Z324", "20110305"}});
}

// Item, name and authority are filled, so only the two dates decide whether Check refuses.
TRewardBoxes Reward(std::string approved, std::string revoked) {
    return {"记三等功", "记三等功", "", "", "", "某局", std::move(approved), std::move(revoked)};
}

TEST(RewardSentence, Examples) {
    // The code chooses the wording: 0102 gives the plain name, while 020101 below gives 受…处分.
    // Month and day lose their leading zero, so 20080808 becomes 2008年8月8日.
    EXPECT_EQ(RewardSentence("0102", "记三等功", "20080808", "某局", "", true),
              "2008年8月8日经某局批准，记三等功。");
    EXPECT_EQ(RewardSentence("0102", "记三等功", "20080808", "某局", "20090101", true),
              "2008年8月8日经某局批准，记三等功，于2009年1月1日撤销。");
    // The registration sheet's summary revokes punishments only.
    EXPECT_EQ(RewardSentence("0102", "记三等功", "20080808", "某局", "20090101", false),
              "2008年8月8日经某局批准，记三等功。");
    // Six digits give year and month only. The revocation stays although the last argument is
    // false, because this is a punishment.
    EXPECT_EQ(RewardSentence("020101", "警告", "201003", "某局", "20110305", false),
              "2010年3月经某局批准，受警告处分，于2011年3月5日撤销。");
    // The full stop of the first text turns into a semicolon, so the joined text has one full stop
    // at its end. With an empty first text there is nothing to join.
    EXPECT_EQ(AppendRewardSentence("甲。", "乙。"), "甲；乙。");
    EXPECT_EQ(AppendRewardSentence("", "乙。"), "乙。");
}

TEST(RewardEntries, ASaveIsRefusedByTheFirstFailingCheck) {
    // The first two boxes are item and name, so the first row lacks a name and the second an item.
    // 20081340 fails on month 13 and 2008 on its length. An approval of 200808 has no day: a
    // revocation on 20080731 is earlier and refused, one on 20080801 is accepted.
    const struct {
        TRewardBoxes boxes;
        const char* message = ""; // empty: accepted
        RewardBox box = RewardBox::Item;
        bool selects = false;
    } cases[] = {
        {{"记三等功", "", "", "", "", "", "", ""}, "奖惩名称不能为空！", RewardBox::Name, true},
        {{"", "12", "", "", "", "", "", ""}, "奖惩名称代码不能为空！", RewardBox::Item, false},
        {Reward("20081340", ""), "批准日期格式不正确，正确格式为:200808 或 20080804 ",
         RewardBox::Approved, true},
        {Reward("2008", ""), "批准日期格式不正确，正确格式为:200808 或 20080804 ",
         RewardBox::Approved, true},
        {Reward("200808", "200813"), "撤销日期格式不正确，正确格式为:200808 或 20080804 ",
         RewardBox::Revoked, true},
        {Reward("200808", "20080731"), "撤销日期不能早于批准日期", RewardBox::Revoked, true},
        {Reward("200808", "20080801"), "", RewardBox::Item, false},
        {Reward("", "20080801"), "", RewardBox::Item, false},
        {Reward("20080808", ""), "", RewardBox::Item, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes.name + "|" + c.boxes.approved + "|" + c.boxes.revoked);
        const auto refusal = TRewardEntries::Check(c.boxes);
        // An accepted row has no refusal to look into, so its box and selects values are not
        // compared.
        if (std::string(c.message).empty()) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->box, c.box);
        EXPECT_EQ(refusal->selectsText, c.selects);
    }
}

TEST(RewardEntries, TheLinesShowTheRowsWithTheirCaptions) {
    SummaryDocument person;
    SummaryDocument::AddRow(kRewardsSet, {{"A14Z304B", "0102"},
                                          {"A14Z304A", "记三等功"},
                                          {"A14Z314", "2"},
                                          {"A14Z315", "0122"},
                                          {"A14Z328", "1"},
                                          {"A14Z311A", "某局"},
                                          {"A14Z307", "20080808"}});
    const TRewardEntries entries(Rewards(), std::string(test::kSummaryPersonId));
    ASSERT_EQ(entries.Lines().size(), 1U);
    // Codes are shown as captions: 2 as 省, 0122 as 正科级 and 1 as 党委. Dates stay as digits, and the
    // revocation date the row does not have is an empty text.
    EXPECT_EQ(entries.Lines()[0], (TRewardLine{"记三等功", "记三等功", "省", "正科级", "党委",
                                               "某局", "20080808", ""}));
    // Building the entries selects no line, even when there are rows.
    EXPECT_FALSE(entries.Selected().has_value());
}

TEST(RewardEntries, SavingANewEntryAddsALineAndAnAcceptedRow) {
    SummaryDocument person;
    TRewardEntries entries(Rewards(), std::string(test::kSummaryPersonId));
    entries.Pick(RewardCode::Item, std::string("0102"));
    entries.Pick(RewardCode::Level, std::string("1"));
    // An empty optional is a cancelled pick.
    entries.Pick(RewardCode::Nature, std::nullopt);
    EXPECT_TRUE(entries.Modified());
    // The boxes carry captions only. The codes stored below come from the picks above, so the
    // level 1 is not derived from 中央.
    const TRewardBoxes boxes{"记三等功", "记三等功", "中央", "", "党委", "某局", "20080808", ""};
    const std::optional<TRewardBoxes> shown = entries.Save(boxes);

    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->authority, "某局");
    EXPECT_EQ(entries.Selected(), 0);
    EXPECT_FALSE(entries.Modified());
    ASSERT_EQ(Rewards().RowCount(), 1);
    EXPECT_EQ(SummaryDocument::Column(kRewardsSet, "A14Z304B")[0], "0102");
    EXPECT_EQ(SummaryDocument::Column(kRewardsSet, "A14Z314")[0], "1");
    // A cancelled pick leaves no code, whatever the box shows.
    EXPECT_EQ(SummaryDocument::Column(kRewardsSet, "A14Z328")[0], "");
    EXPECT_EQ(SummaryDocument::Column(kRewardsSet, "A14Z311A")[0], "某局");
    EXPECT_EQ(SummaryDocument::Column(kRewardsSet, kPersonKey)[0], test::kSummaryPersonId);
    // The boxes hold no key, so Save has to make one for the new row; 36 characters is the length
    // of a hyphenated GUID.
    EXPECT_EQ(SummaryDocument::Column(kRewardsSet, kRewardKey)[0].size(), 36U);
    // Cancelling drops changes not yet accepted. The row survives, so Save has accepted it.
    Rewards().CancelChanges();
    EXPECT_EQ(Rewards().RowCount(), 1);
}

TEST(RewardEntries, SavingTheSelectedLineChangesItsRowAndDeletingRemovesIt) {
    SummaryDocument person;
    AddPunishment();
    SummaryDocument::AddRow(kRewardsSet, {{"A14Z304B", "0102"}, {"A14Z304A", "记三等功"}});
    TRewardEntries entries(Rewards(), std::string(test::kSummaryPersonId));
    // Without a line number, Click selects the first line when nothing is selected yet.
    std::optional<TRewardBoxes> boxes = entries.Click(std::nullopt);
    ASSERT_TRUE(boxes.has_value());
    EXPECT_EQ(entries.Selected(), 0);
    EXPECT_EQ(boxes->name, "警告");
    // Click also loads the row's codes, so the Save below needs no new Pick.
    EXPECT_EQ(entries.Code(RewardCode::Item), "020101");
    boxes->authority = "某厅";
    entries.Save(*boxes);
    // The selected row is changed in place: the second row keeps its empty authority and no third
    // appears.
    EXPECT_EQ(SummaryDocument::Column(kRewardsSet, "A14Z311A"),
              (std::vector<std::string>{"某厅", ""}));
    EXPECT_EQ(entries.Lines()[0][5], "某厅");

    std::optional<TRewardBoxes> shown;
    // The next line moves up into the deleted one's place. The selection therefore stays at 0, and
    // shown receives the boxes of the line now there.
    ASSERT_TRUE(entries.Delete(shown));
    EXPECT_EQ(SummaryDocument::Column(kRewardsSet, "A14Z304A"),
              (std::vector<std::string>{"记三等功"}));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->name, "记三等功");
    EXPECT_EQ(entries.Selected(), 0);
    // Deleted for good.
    Rewards().CancelChanges();
    EXPECT_EQ(Rewards().RowCount(), 1);

    // Starting a new entry drops the selection and the codes, which leaves Delete nothing to
    // remove.
    entries.Add();
    EXPECT_FALSE(entries.Selected().has_value());
    EXPECT_EQ(entries.Code(RewardCode::Item), "");
    EXPECT_FALSE(entries.Delete(shown));
}

TEST(RewardEntries, TheDescriptionJoinsTheLinesInListOrder) {
    SummaryDocument person;
    AddPunishment();
    SummaryDocument::AddRow(kRewardsSet, {{"A14Z304B", "0102"},
                                          {"A14Z304A", "记三等功"},
                                          {"A14Z307", "20080808"},
                                          {"A14Z311A", "某局"}});
    const TRewardEntries entries(Rewards(), std::string(test::kSummaryPersonId));
    // Rows are not sorted by date: the punishment of 2010 was added first and stays before the
    // reward of 2008.
    EXPECT_EQ(entries.DescribeAll(), "2010年3月5日经某局批准，受警告处分，于2011年3月5日撤销；"
                                     "2008年8月8日经某局批准，记三等功。");
    // Line numbers start at 0, so 1 is the reward. Its sentence joins the given text by the same
    // semicolon rule.
    EXPECT_EQ(entries.AppendSentence("已有描述。", 1),
              "已有描述；2008年8月8日经某局批准，记三等功。");
}

TEST(RewardEntries, ClosingAsksAfterAnUnsavedChange) {
    SummaryDocument person;
    TRewardEntries entries(Rewards(), std::string(test::kSummaryPersonId));
    EXPECT_FALSE(entries.AsksBeforeClosing());
    entries.SetModified();
    EXPECT_TRUE(entries.AsksBeforeClosing());
}

// The argument is the text a key produces, not a key code. A key that types nothing gives an empty
// text and must pass, while control characters other than backspace are refused.
TEST(IsDigitEntryKey, DigitsBackspaceAndKeysWithoutCharacters) {
    EXPECT_TRUE(IsDigitEntryKey("7"));
    EXPECT_TRUE(IsDigitEntryKey("\b"));
    EXPECT_TRUE(IsDigitEntryKey(""));
    EXPECT_FALSE(IsDigitEntryKey("a"));
    EXPECT_FALSE(IsDigitEntryKey("奖"));
    EXPECT_FALSE(IsDigitEntryKey("\x16")); // Ctrl+V
}

} // namespace
} // namespace osmir::edit
