// The row checks of the multi-row sets, each rule's message and cursor cell in rule order, and
// the save protocol: blank row slots passed over, accepted rows keyed and posted, the first
// refused row ending the save.
#include "edit/a02common.h"
#include "edit/a06common.h"
#include "edit/a08common.h"
#include "edit/a11common.h"
#include "edit/a14common.h"
#include "edit/a60common.h"
#include "edit/a61common.h"
#include "sheethandlerfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace osmir {
namespace {

using test::TCellEntries;

// Types entries into a sheet and checks what the row handlers accept, refuse and save. AllRowCells
// names the cells of that sheet, and MultiRowRules builds the handlers over it, sharing one index
// and one message list, and gives each its own data set. The rule tests pass tables of entries to
// ExpectRules with a call of CheckRow; the save tests put entries, call Save and read the set
// back. Because the sheet and messages are shared, what one check leaves behind is visible to the
// next.
std::vector<std::string> AllRowCells() {
    std::vector<std::string> names;
    const auto add = [&names](std::initializer_list<std::string_view> fields, int slots) {
        const std::vector<std::string> cells = test::SheetHandlerTest::RowCells(fields, slots);
        names.insert(names.end(), cells.begin(), cells.end());
    };
    // The slot counts come from the handlers' own constants, so the sheet follows when a handler
    // gets more rows.
    add({"A0601", "A0604", "A0607", "A0611"}, edit::TA06Common::kRowSlots);
    add({"A6101", "A6103"}, edit::TA61Common::kRowSlots);
    add({"A6003", "A6001", "A6005", "A6007", "A6009"}, edit::TA60Common::kRowSlots);
    add({"A0837", "A0801B", "A0802B", "A0814", "A0827", "A0804", "A0807", "A0808", "A0881"},
        edit::TA08Common::kRowSlots);
    add({"A0222", "A0201", "A0215B", "A0221",  "A0219",     "A0248",   "A0229",
         "A0251", "A0243", "A0245",  "A0201D", "A02SORTID", "A0251D",  "A0271",
         "A0265", "A0267", "A0291",  "A0292",  "A0293",     "A0201DA", "A0288"},
        edit::TA02Common::kRowSlots);
    add({"A14Z304B", "A14Z314", "A14Z315", "A14Z328", "A14Z311A", "A14Z307", "A14Z324"},
        edit::TA14Common::kRowSlots);
    add({"A1131", "A1101", "A1109", "A1111", "A1114", "A1121", "A1127", "A1104", "A1151"},
        edit::TA11Common::kRowSlots);
    // These cells exist once per sheet and not once per row, so they are added without going
    // through the slots.
    for (const char* summary : {"A0196", "NDKHJG", "JCQK", "QRZXL", "QRZXLXX", "QRZXW", "QRZXWXX",
                                "ZZXL", "ZZXLXX", "ZZXW", "ZZXWXX"}) {
        names.emplace_back(summary);
    }
    return names;
}

class MultiRowRules : public test::SheetHandlerTest {
protected:
    // Members are built in the order of their declaration, so a06 comes first and its LaidOutIndex
    // call lays out the sheet before any handler is built. Moving a06 down in the class would hand
    // the others the index too early.
    MultiRowRules()
        : a06(sheet, LaidOutIndex(), messages), a61(sheet, Index(), messages),
          a60(sheet, Index(), messages), a08(sheet, Index(), messages),
          a02(sheet, Index(), messages), a14(sheet, Index(), messages),
          a11(sheet, Index(), messages) {
        // Each set gets as many rows as its handler has slots, so that slot n of the sheet and row
        // n of the set belong together.
        a06.SetStru(Set("A06", edit::TA06Common::kRowSlots));
        a61.SetStru(Set("A61", edit::TA61Common::kRowSlots));
        a60.SetStru(Set("A60", edit::TA60Common::kRowSlots));
        a08.SetStru(Set("A08", edit::TA08Common::kRowSlots));
        a02.SetStru(Set("A02", edit::TA02Common::kRowSlots));
        a14.SetStru(Set("A14Z3", edit::TA14Common::kRowSlots));
        a11.SetStru(Set("A11", edit::TA11Common::kRowSlots));
    }

    // Exists for its side effect: the layout has to happen inside the initialiser list, ahead of
    // the constructor body.
    const edit::TCellIndex& LaidOutIndex() {
        LayOut(AllRowCells());
        return Index();
    }

    edit::TA06Common a06;
    edit::TA61Common a61;
    edit::TA60Common a60;
    edit::TA08Common a08;
    edit::TA02Common a02;
    edit::TA14Common a14;
    edit::TA11Common a11;
};

// The rules are tried on row 1: a check that looked at row 0, or at a cell of another row,
// gives the wrong answer there.
TEST_F(MultiRowRules, Qualifications) {
    // A row holds a label, the entries, the expected message and the cell the cursor must land on;
    // an empty message means accepted. An entry is cell, text and, where there is one, code, so
    // leaving out the code imitates text typed by hand. The tables treat 20240614 as today, and a
    // qualification obtained on that very day is already refused.
    ExpectRules(
        {
            {"complete", {{"A0601_1", "高级工程师", "010"}, {"A0604_1", "20100101"}}, "", ""},
            {"no date", {{"A0601_1", "工程师", "020"}}, "", ""},
            {"typed without code",
             {{"A0601_1", "工程师"}},
             "专业技术资格代码不能为空！",
             "A0601_1"},
            {"obtained today",
             {{"A0601_1", "工程师", "020"}, {"A0604_1", "20240614"}},
             "获得资格日期输入不正确！",
             "A0604_1"},
            {"a date without the qualification",
             {{"A0604_1", "20100101"}},
             "专业技术资格不能为空！",
             "A0601_1"},
            {"a blank name is no name",
             {{"A0601_1", " "}, {"A0611_1", "x"}},
             "专业技术资格不能为空！",
             "A0601_1"},
        },
        [this] { return a06.CheckRow(1); });
}

TEST_F(MultiRowRules, Assessments) {
    // The year alone decides about duplicates: the copy in slot 0 has no result and still
    // collides.
    const TCellEntries year2020 = {{"A6101_1", "2020"}, {"A6103_1", "优秀", "1"}};
    TCellEntries duplicateLast = year2020;
    duplicateLast.push_back({"A6101_14", "2020"});
    duplicateLast.push_back({"A6103_14", "称职", "2"});
    TCellEntries duplicateFirst = year2020;
    duplicateFirst.push_back({"A6101_0", "2020"});
    // For a duplicate the cursor goes to the other slot, not to row 1 which is being checked, and
    // the search covers slots before and after it. The entry with a leading blank shows that the
    // year is measured untrimmed: five characters are refused although the digits are right.
    ExpectRules(
        {
            {"complete", year2020, "", ""},
            {"year without result", {{"A6101_1", "2020"}}, "请填写考核结果！", "A6103_1"},
            {"result without year", {{"A6103_1", "优秀", "1"}}, "请填写年度！", "A6101_1"},
            {"two digits",
             {{"A6101_1", "21"}, {"A6103_1", "优秀", "1"}},
             "年度填写错误！",
             "A6101_1"},
            {"five characters",
             {{"A6101_1", " 2020"}, {"A6103_1", "优秀", "1"}},
             "年度填写错误！",
             "A6101_1"},
            {"the same year in the last slot", duplicateLast, "年度不能重复！", "A6101_14"},
            {"the same year in the first slot", duplicateFirst, "年度不能重复！", "A6101_0"},
        },
        [this] { return a61.CheckRow(1); });
}

TEST_F(MultiRowRules, FamilyMembers) {
    // A birth date is checked only for its form, so 20300101 passes, while 1950 lacks the month
    // and fails. It may stand without a name, but a name demands the relation. Both messages carry
    // the person's name.
    ExpectRules(
        {
            {"only a birth date", {{"A6005_1", "19500101"}}, "", ""},
            {"a future birth date is a date", {{"A6005_1", "20300101"}}, "", ""},
            {"name without relation",
             {{"A6003_1", "李四"}},
             "家庭成员-李四： “姓名”填写则“称谓”必须填写！",
             "A6001_1"},
            {"malformed birth date",
             {{"A6003_1", "李四"}, {"A6001_1", "父亲", "51"}, {"A6005_1", "1950"}},
             "家庭成员-李四：“出生日期”格式不正确,正确格式如19920305或199203",
             "A6005_1"},
        },
        [this] { return a60.CheckRow(1); });
}

TEST_F(MultiRowRules, Education) {
    const TCellEntries valid = {{"A0837_1", "全日制"},
                                {"A0801B_1", "大学本科", "21"},
                                {"A0804_1", "19980901"},
                                {"A0807_1", "20020701"}};
    // Extra entries go behind the valid ones, so a cell listed twice must end up with the later
    // text. The malformed enrolment relies on this: A0804_1 first gets 19980901, then 199813.
    const auto with = [&valid](TCellEntries extra) {
        TCellEntries cells = valid;
        cells.insert(cells.end(), extra.begin(), extra.end());
        return cells;
    };
    // Education and degree can each stand alone, but not both be missing. Enrolment must lie
    // before graduation: 200009 for both is refused, and the cursor goes to the graduation cell.
    ExpectRules(
        {
            {"complete", valid, "", ""},
            {"degree only", {{"A0837_1", "在职"}, {"A0802B_1", "学士", "4"}}, "", ""},
            {"no category", {{"A0801B_1", "大学本科", "21"}}, "教育类别不能为空！", "A0837_1"},
            {"education typed by hand",
             {{"A0837_1", "全日制"}, {"A0801B_1", "大学"}},
             "学历代码不能为空！",
             "A0801B_1"},
            {"degree typed by hand", with({{"A0802B_1", "学士"}}), "学位代码不能为空！",
             "A0802B_1"},
            {"major typed by hand", with({{"A0827_1", "数学"}}), "所学专业代码不能为空！",
             "A0827_1"},
            {"conferred today", with({{"A0808_1", "20240614"}}), "学位授予时间输入不正确！",
             "A0808_1"},
            {"enrolment malformed", with({{"A0804_1", "199813"}}), "入学时间输入不正确！",
             "A0804_1"},
            {"graduation ahead", with({{"A0807_1", "20250701"}}), "毕业时间输入不正确！",
             "A0807_1"},
            {"enrolment and graduation in one month",
             with({{"A0804_1", "200009"}, {"A0807_1", "200009"}}), "入学时间不能晚于毕业时间！",
             "A0807_1"},
            {"years not digits", with({{"A0881_1", "4年"}}), "学制年限只能填写数字！", "A0881_1"},
            {"neither education nor degree",
             {{"A0837_1", "在职"}, {"A0814_1", "某大学"}},
             "学历学位不能同时为空！",
             "A0801B_1"},
        },
        [this] { return a08.CheckRow(1); });
}

TEST_F(MultiRowRules, Posts) {
    const TCellEntries valid = {{"A0222_1", "公务员、参照管理人员岗位", "01"},
                                {"A0215B_1", "科员", "1"},
                                {"A0243_1", "20100101"}};
    // Appends to a complete post, so a refusal comes from the added entry alone.
    const auto with = [&valid](TCellEntries extra) {
        TCellEntries cells = valid;
        cells.insert(cells.end(), extra.begin(), extra.end());
        return cells;
    };
    // The row without a post name also has 2010 as its appointment date. The message about the
    // name shows that this rule runs before the date rule, so swapping the two would fail here.
    ExpectRules(
        {
            {"complete", valid, "", ""},
            {"removed after appointment", with({{"A0265_1", "20120101"}}), "", ""},
            {"no category", {{"A0215B_1", "科员", "1"}}, "工作岗位类别不能为空！", "A0222_1"},
            {"no post name",
             {{"A0222_1", "公务员、参照管理人员岗位", "01"}, {"A0243_1", "2010"}},
             "职务名称不能为空！",
             "A0215B_1"},
            {"appointed ahead", with({{"A0243_1", "20250101"}}), "任职时间输入不正确！", "A0243_1"},
            {"level reached malformed", with({{"A0288_1", "2010"}}), "任职务层次时间输入不正确！",
             "A0288_1"},
            {"removed today", with({{"A0265_1", "20240614"}}), "免职时间输入不正确！", "A0265_1"},
            {"removed before appointment", with({{"A0265_1", "20090101"}}),
             "免职时间不能早于任职时间！", "A0265_1"},
        },
        [this] { return a02.CheckRow(1); });
}

TEST_F(MultiRowRules, RewardsAndPunishments) {
    // The approval on 20100305 is the date against which the revocation cases below are measured.
    const TCellEntries warning = {{"A14Z304B_1", "警告", "0201"}, {"A14Z307_1", "20100305"}};
    const auto with = [&warning](TCellEntries extra) {
        TCellEntries cells = warning;
        cells.insert(cells.end(), extra.begin(), extra.end());
        return cells;
    };
    // Revocation and approval may fall in the same month, but the day counts. 201003 is accepted
    // against 20100301 and refused against 20100305, as it would be if a date without a day stood
    // for the first of the month. 20110230 has eight digits and fails because February has no 30th
    // day.
    ExpectRules(
        {
            {"approved and revoked", with({{"A14Z324_1", "20110305"}}), "", ""},
            {"a future approval is a date", with({{"A14Z307_1", "20300101"}}), "", ""},
            {"revoked in the month of approval",
             with({{"A14Z307_1", "20100301"}, {"A14Z324_1", "201003"}}), "", ""},
            {"typed without code", {{"A14Z304B_1", "警告"}}, "奖惩代码不能为空！", "A14Z304B_1"},
            {"no name", {{"A14Z311A_1", "某局"}}, "奖惩名称不能为空！", "A14Z304B_1"},
            {"approval malformed", with({{"A14Z307_1", "2008"}}),
             "批准日期格式不正确，正确格式为:200808 或 20080808 ", "A14Z307_1"},
            {"revocation malformed", with({{"A14Z324_1", "20110230"}}),
             "撤销日期格式不正确，正确格式为:200808 或 20080808 ", "A14Z324_1"},
            {"revoked before approval", with({{"A14Z324_1", "201003"}}), "撤销日期不能早于批准日期",
             "A14Z324_1"},
        },
        [this] { return a14.CheckRow(1); });
}

TEST_F(MultiRowRules, Training) {
    const TCellEntries course = {{"A1131_1", "党校班"}};
    const auto with = [&course](TCellEntries extra) {
        TCellEntries cells = course;
        cells.insert(cells.end(), extra.begin(), extra.end());
        return cells;
    };
    // The start may not lie ahead of today, and the end may not precede the start. 200813 fails on
    // its own, as there is no month 13, before any comparison with a start date.
    ExpectRules(
        {
            {"dated course", with({{"A1109_1", "20080120"}, {"A1111_1", "20080310"}}), "", ""},
            {"no name", {{"A1109_1", "20080120"}}, "培训班名称不能为空！", "A1131_1"},
            {"starts ahead", with({{"A1109_1", "20250101"}}), "培训开始时间输入不正确！",
             "A1109_1"},
            {"ends malformed", with({{"A1111_1", "200813"}}), "培训结束时间不正确！", "A1111_1"},
            {"ends before it starts", with({{"A1109_1", "20080310"}, {"A1111_1", "20080120"}}),
             "培训结束时间不能早于培训开始时间！", "A1111_1"},
        },
        [this] { return a11.CheckRow(1); });
}

// What each handler's check makes of an empty slot, of one holding only a blank, and of a
// negative row.
TEST_F(MultiRowRules, BlankRowSlots) {
    // Wrapping the calls lets one loop run handlers of different types. RowEmpty takes no row: it
    // tells about the latest CheckRow, so the order of the two calls matters.
    const struct {
        const char* set;
        std::function<bool(int)> check;
        std::function<bool()> rowEmpty;
        const char* blankCell; // a cell of row 1 that counts for the blank test
    } handlers[] = {
        {"A06", [&](int r) { return a06.CheckRow(r); }, [&] { return a06.RowEmpty(); }, "A0611_1"},
        {"A61", [&](int r) { return a61.CheckRow(r); }, [&] { return a61.RowEmpty(); }, ""},
        {"A08", [&](int r) { return a08.CheckRow(r); }, [&] { return a08.RowEmpty(); }, "A0881_1"},
        {"A02", [&](int r) { return a02.CheckRow(r); }, [&] { return a02.RowEmpty(); }, "A0267_1"},
        {"A14Z3", [&](int r) { return a14.CheckRow(r); }, [&] { return a14.RowEmpty(); },
         "A14Z328_1"},
        {"A11", [&](int r) { return a11.CheckRow(r); }, [&] { return a11.RowEmpty(); }, "A1151_1"},
        {"A60", [&](int r) { return a60.CheckRow(r); }, [&] { return a60.RowEmpty(); }, "A6009_1"},
    };
    for (const auto& handler : handlers) {
        SCOPED_TRACE(handler.set);
        // The handlers share one sheet, and the blank put in for the previous handler would
        // otherwise stay in it.
        ClearSheet();
        // A negative row passes the check and is not reported as empty, unlike a blank slot.
        EXPECT_TRUE(handler.check(-1));
        EXPECT_FALSE(handler.rowEmpty());
        // A blank slot gives false just as a refused row does. RowEmpty is what tells them apart,
        // and without it a save could not pass over gaps.
        EXPECT_FALSE(handler.check(1));
        EXPECT_TRUE(handler.rowEmpty());
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(CursorCell(), kHome);
        // A61 names no such cell, so the blank test is left out for it.
        if (*handler.blankCell != '\0') {
            Put(handler.blankCell, " ");
            // The result is ignored, since a lone blank may break another rule; only the answer of
            // RowEmpty is of interest here.
            handler.check(1);
            EXPECT_FALSE(handler.rowEmpty()) << "a blank is text for the blank-row test";
        }
    }
}

TEST_F(MultiRowRules, PostCategoryAloneLeavesTheSlotBlank) {
    // The category is the one entry here, and it does not count as content. The row is therefore
    // passed over silently instead of being refused for its missing post name.
    Put("A0222_1", "公务员、参照管理人员岗位", "01");
    EXPECT_FALSE(a02.CheckRow(1));
    EXPECT_TRUE(a02.RowEmpty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MultiRowRules, SavePassesOverBlankSlotsAndKeysTheOthers) {
    TCommonStru& set = Set("A06");
    // Puts a value into the row whose slot stays blank, to show that Save neither clears nor posts
    // it.
    SetValue(set, 1, "A0611", "held before");
    Put({{"A0601_0", "工程师", "020"}, {"A0601_2", "高级工程师", "010"}, {"A0604_2", "20100101"}});
    ASSERT_TRUE(a06.Save());
    // The set receives the code 020, not the caption shown in the cell.
    EXPECT_EQ(Value(set, 0, "A0601"), "020");
    EXPECT_EQ(Value(set, 2, "A0601"), "010");
    EXPECT_EQ(Value(set, 2, "A0604"), "20100101");
    EXPECT_EQ(Value(set, 1, "A0611"), "held before") << "a blank slot keeps its set row";
    // 36 characters are the length of an identifier of 32 hex digits with four hyphens.
    EXPECT_EQ(Value(set, 0, "A0600").size(), 36U);
    EXPECT_EQ(Value(set, 2, "A0600").size(), 36U);
    EXPECT_NE(Value(set, 0, "A0600"), Value(set, 2, "A0600"));
    EXPECT_EQ(Value(set, 1, "A0600"), "");
    for (const int row : {0, 2}) {
        // IsRowUnchanged speaks about the current row, so the row index has to be set before each
        // question.
        set.SetRowIndex(row);
        EXPECT_TRUE(set.IsRowUnchanged()) << "row " << row << " is posted";
    }
    set.SetRowIndex(1);
    // The value put in by SetValue is still pending, which proves that Save skipped the row
    // altogether.
    EXPECT_FALSE(set.IsRowUnchanged());
}

TEST_F(MultiRowRules, SaveKeepsARowKeyItHas) {
    TCommonStru& set = Set("A11");
    // A key is created only where none exists; replacing this one would give an existing record a
    // new identity.
    SetValue(set, 0, "A1100", "KEY-0");
    Put("A1131_0", "党校班");
    ASSERT_TRUE(a11.Save());
    EXPECT_EQ(Value(set, 0, "A1100"), "KEY-0");
}

TEST_F(MultiRowRules, RefusedRowEndsTheSaveAndLaterRowsAreNotRead) {
    TCommonStru& set = Set("A11");
    // Row 0 is good, row 1 has a date but no name, and row 2 is good again.
    Put({{"A1131_0", "第一期"}, {"A1109_1", "20080101"}, {"A1131_2", "第三期"}});
    EXPECT_FALSE(a11.Save());
    EXPECT_EQ(messages.shown, std::vector<std::string>{"培训班名称不能为空！"});
    EXPECT_EQ(CursorCell(), "A1131_1");
    // Nothing is rolled back: row 0 was taken over before row 1 was refused, while row 2 was not
    // reached.
    EXPECT_EQ(Value(set, 0, "A1131"), "第一期");
    EXPECT_EQ(Value(set, 2, "A1131"), "");
}

TEST_F(MultiRowRules, FamilySlotsAreNumberedAndBlankOnesPassedOver) {
    TCommonStru& set = Set("A60");
    // Slot 0 has nothing but a birth date and is saved all the same, as that entry is enough to
    // make a row.
    Put({{"A6005_0", "19500101"}, {"A6003_3", "李四"}, {"A6001_3", "父亲", "51"}});
    ASSERT_TRUE(a60.Save());
    EXPECT_EQ(Value(set, 0, "A6005"), "19500101");
    EXPECT_EQ(Value(set, 0, "SORTID"), "1");
    EXPECT_EQ(Value(set, 3, "A6003"), "李四");
    EXPECT_EQ(Value(set, 3, "A6001"), "51");
    // The number is the slot index plus one, not a count of the filled rows: slot 3 gets 4
    // although it is only the second person.
    EXPECT_EQ(Value(set, 3, "SORTID"), "4");
    for (const int blank : {1, 2, 4, 5, 6}) {
        // Blank slots receive neither a key nor a number, so the gaps do not turn into records.
        EXPECT_EQ(Value(set, blank, "A6000"), "") << "slot " << blank;
        EXPECT_EQ(Value(set, blank, "SORTID"), "") << "slot " << blank;
    }
}

} // namespace
} // namespace osmir
