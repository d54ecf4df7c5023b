// The rules of the base record and of the single-row sets: each rule's message and the cell the
// cursor goes to, in rule order.
#include "datamodule/dtmsql.h"
#include "edit/a01common.h"
#include "edit/a29common.h"
#include "edit/a31common.h"
#include "edit/a37common.h"
#include "sheethandlerfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace osmir {
namespace {

using test::TCellEntries;

// The entries with the changes applied: a changed name replaces the entry, a new one is added.
TCellEntries With(TCellEntries entries, const TCellEntries& changes) {
    // Each change is looked up in the list as it stands by then, so a name given twice among the
    // changes ends with its last entry. The entries come in by value, which keeps the shared
    // Valid() list untouched.
    for (const test::TCellEntry& change : changes) {
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.name == change.name;
        });
        // A replacement is whole and keeps its position: {"A0104", ""} also drops the code "1"
        // that Valid() gives beside the text. A0134 is not in Valid(), so a change for it becomes
        // a fifth entry at the end.
        if (same == entries.end()) {
            entries.push_back(change);
        } else {
            *same = change;
        }
    }
    return entries;
}

// One fixture for the rules, the composed party text and the save of the A01 handler. Each test
// starts from a fresh sheet on which every cell named by an expected cursor position is laid out.
class BaseRecordRules : public test::SheetHandlerTest {
protected:
    // LaidOutIndex() runs while the handler's arguments are evaluated. That works because the base
    // fixture is complete by then and the function uses nothing of this class's own members; it
    // must stay that way.
    BaseRecordRules() : handler(sheet, LaidOutIndex(), messages, db.Module()) {
        handler.SetStru(Set("A01"));
    }

    // The sheet is laid out before the handler is made: the handler keeps the index.
    const edit::TCellIndex& LaidOutIndex() {
        // A cell missing here can neither be filled nor receive the cursor in the tests below.
        // A0117 and JL serve the save test alone, the others the rules.
        LayOut({"A0101", "A0104", "A0107", "A0134", "A0184", "A01K03", "A0141A", "A0141B", "A0141C",
                "A0144", "A0117", "JL"});
        return Index();
    }

    // The list is built once and handed out by reference; cases vary it through With(), which
    // copies. The third value of an entry is the code behind the shown text, here "1" for 男.
    static const TCellEntries& Valid() {
        static const TCellEntries valid = {{"A0101", "张三"},
                                           {"A0104", "男", "1"},
                                           {"A0107", "19800101"},
                                           {"A0184", "110101198001011234"}};
        return valid;
    }

    edit::TA01Common handler;
};

// The cases follow the order in which the rules are tested. The last one breaks three rules at
// once, with no name, no sex and an identity number of one character, and expects the message for
// the name only.
TEST_F(BaseRecordRules, BaseInfoRulesInOrder) {
    // P2 holds the number that the duplicate case enters. The other cases use different numbers,
    // so this row does not disturb them.
    test::InsertRow(db.Database(), "A01", {{"A0000", "P2"}, {"A0184", "110101198001019999"}});
    // A case holds its label, the cells, the expected message and the cell for the cursor; two
    // empty strings at the end mean that the check passes. The date cases depend on the test day,
    // 20240614: a birth date must lie before it, so the day itself is refused, and a work start of
    // 20240615 is one day too late. 19801301 fails on its month 13.
    ExpectRules(
        {
            {"a complete record passes", Valid(), "", ""},
            {"year and month of birth pass", With(Valid(), {{"A0107", "197812"}}), "", ""},
            {"an 18-digit number with blanks around passes",
             With(Valid(), {{"A0184", " 110101198001011234 "}}), "", ""},
            {"15 digits pass", With(Valid(), {{"A0184", "110101800101123"}}), "", ""},
            {"name of blanks", With(Valid(), {{"A0101", "  "}}), "人员姓名不能为空！", "A0101"},
            {"no sex", With(Valid(), {{"A0104", ""}}), "人员性别不能为空！", "A0104"},
            {"no birth date", With(Valid(), {{"A0107", " "}}), "出生年月不能为空！", "A0107"},
            {"birth today", With(Valid(), {{"A0107", "20240614"}}), "出生年月格式不正确！",
             "A0107"},
            {"birth before 1800", With(Valid(), {{"A0107", "17991231"}}), "出生年月格式不正确！",
             "A0107"},
            {"birth malformed", With(Valid(), {{"A0107", "19801301"}}), "出生年月格式不正确！",
             "A0107"},
            {"work starts tomorrow", With(Valid(), {{"A0134", "20240615"}}),
             "参加工作时间格式不正确！", "A0134"},
            {"work start malformed", With(Valid(), {{"A0134", "2001"}}), "参加工作时间格式不正确！",
             "A0134"},
            {"no id number", With(Valid(), {{"A0184", ""}}), "身份证号不能为空！", "A0184"},
            {"16 characters", With(Valid(), {{"A0184", "1101011980010112"}}),
             "身份证号只能为15位或者18位！", "A0184"},
            {"grass-roots years not a number", With(Valid(), {{"A01K03", "三"}}),
             "基层工作经历年限必须为有效数字！", "A01K03"},
            {"another person's id number", With(Valid(), {{"A0184", "110101198001019999"}}),
             "身份证号存在重复！", "A0184"},
            {"the first failing rule wins",
             {{"A0104", ""}, {"A0184", "1"}},
             "人员姓名不能为空！",
             "A0101"},
        },
        [this] { return handler.CheckBaseInfo(); });
}

// The stored number equals the one in Valid(), but its row belongs to P1 instead of P2. A
// duplicate test that compared numbers without looking at whose row it found would refuse every
// second save of a person.
TEST_F(BaseRecordRules, ThePersonsOwnIdNumberIsNoDuplicate) {
    test::InsertRow(db.Database(), "A01", {{"A0000", "P1"}, {"A0184", "110101198001011234"}});
    ExpectRules({{"own row", Valid(), "", ""}}, [this] { return handler.CheckBaseInfo(); });
}

TEST_F(BaseRecordRules, PartyRulesInOrder) {
    // The date cell is editable on this sheet: every case but those of the date gives one.
    const TCellEntries dated = {{"A0144", "19980701"}};
    // The text 中共党员 in the first party cell is what makes the joining date mandatory in the cases
    // built on this list.
    const TCellEntries communist = With(dated, {{"A0141A", "中共党员", "01"}});
    const std::string sameParties = "第一党派和第二党派不能为相同的名称！";
    // The order matters where a case breaks two rules. With 中共党员 both first and second, the
    // message about equal names comes before the one that allows the party only in the first cell.
    // With wrong entries in both the second and third cell, the cursor goes to the third. Names
    // are compared without outer blanks and without regard to case, so " 九三学社" equals 九三学社 and
    // "Abc" equals "aBC".
    ExpectRules(
        {
            {"a member with a date passes", communist, "", ""},
            {"a year and month pass", With(communist, {{"A0144", "199807"}}), "", ""},
            {"no date", With(communist, {{"A0144", ""}}),
             "如果第一党派为中共党员、预备党员则入党时间不能为空！", "A0144"},
            {"a malformed date", With(communist, {{"A0144", "1998"}}),
             "“入党时间”日期格式不正确，只能输入6位或者8位有效日期，如：197812或者19781112",
             "A0144"},
            {"first and second alike", With(communist, {{"A0141B", "中共党员"}}), sameParties,
             "A0141A"},
            {"first and third alike ignoring case",
             With(dated, {{"A0141A", "Abc"}, {"A0141C", "aBC"}}),
             "第一党派和第三党派不能为相同的名称！", "A0141A"},
            {"second and third alike",
             With(dated, {{"A0141B", "九三学社"}, {"A0141C", " 九三学社"}}),
             "第二党派和第三党派不能为相同的名称！", "A0141B"},
            {"the party only first", With(dated, {{"A0141B", " 中共党员 "}}),
             "中共党员和预备党员只能填写在第一党派！", "A0141B"},
            {"probationer third is tested first",
             With(dated, {{"A0141B", "中共党员"}, {"A0141C", "预备党员"}}),
             "中共党员和预备党员只能填写在第一党派！", "A0141C"},
        },
        [this] { return handler.CheckPartyInfo(); });
}

// The entry has a party but no date, and the check must still pass: a user cannot fill a locked
// cell, so asking for it would block the record for good.
TEST_F(BaseRecordRules, LockedJoiningDateIsNotAskedFor) {
    const edit::TcellPositioin date = PlaceOf("A0144");
    // The lock belongs to a place on the sheet, not to a field name, hence the lookup of column
    // and row first. It has to be set before the check runs.
    sheet.SetCellInput(date.col, date.row, edit::kInputLocked);
    ExpectRules({{"locked and empty", {{"A0141A", "九三学社", "04"}}, "", ""}},
                [this] { return handler.CheckPartyInfo(); });
}

// With a date, 中共党员 itself is left out and only 1978.07 remains; a second party goes before the
// date in plain brackets. Without a date the parties stand in full-width brackets, joined by 、.
// 九三学社 is shortened to 九三, the other names stay whole.
TEST_F(BaseRecordRules, PartyTextExamples) {
    const struct {
        const char* what;
        TCellEntries parties;
        const char* expected;
    } cases[] = {
        {"member with a date", {{"A0141A", "中共党员"}, {"A0144", "19780701"}}, "1978.07"},
        {"and a second party",
         {{"A0141A", "中共党员"}, {"A0141B", "九三学社"}, {"A0144", "19780701"}},
         "九三(1978.07)"},
        {"first party without date",
         {{"A0141A", "中国国民党革命委员会"}},
         "（中国国民党革命委员会）"},
        {"three parties without date",
         {{"A0141A", "中国民主同盟"}, {"A0141B", "九三学社"}, {"A0141C", "中国致公党"}},
         "（中国民主同盟、九三、中国致公党）"},
        {"a date given as year and month",
         {{"A0141A", "中共党员"}, {"A0144", "197807"}},
         "1978.07"},
        {"no party", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case lists only the cells it fills. Without clearing, the second and third party of
        // the three-party case would still be on the sheet for the next one.
        ClearSheet();
        Put(c.parties);
        EXPECT_EQ(handler.ComposePartyText(), c.expected);
    }
}

TEST_F(BaseRecordRules, SaveReadsTheRecordAndComposesItsSummary) {
    std::string resume = "1998.07--2002.07  某大学学生";
    int fontSize = 10;
    // The resume comes from the bound text, not from its cell: the cell is filled with "laid out"
    // below, yet the saved JL must equal this string.
    handler.BindResume(resume, fontSize);
    Put(Valid());
    Put("A0117", "汉族", "01");
    Put("A0141A", "九三学社", "05");
    Put("JL", "laid out");
    handler.Save();
    TCommonStru& base = Set("A01");
    EXPECT_EQ(Value(base, 0, "A0101"), "张三");
    // A coded cell is saved as a pair: the code under the field's own name and the shown text
    // under the name with an A appended. A0101A is different, it holds the initials of the name,
    // ZS for 张三.
    EXPECT_EQ(Value(base, 0, "A0104"), "1");
    EXPECT_EQ(Value(base, 0, "A0104A"), "男");
    EXPECT_EQ(Value(base, 0, "A0117"), "01");
    EXPECT_EQ(Value(base, 0, "A0117A"), "汉族");
    EXPECT_EQ(Value(base, 0, "A0101A"), "ZS");
    // No joining date was entered, so the summary is the bracketed form without one.
    EXPECT_EQ(Value(base, 0, "RDSJ"), "（九三）");
    EXPECT_EQ(Value(base, 0, "XGSJ"), "20240614");
    EXPECT_EQ(Value(base, 0, "JL"), resume);
    // Save fills the row itself, so the row must count as unchanged afterwards, or the editor
    // would see edits still waiting.
    EXPECT_TRUE(base.IsRowUnchanged());
}

// Several handlers share this one layout. Each test makes its own handler, which happens after the
// constructor has laid out the sheet, so the index it receives is already filled.
class SingleRowRules : public test::SheetHandlerTest {
protected:
    SingleRowRules() {
        LayOut(
            {"A3707A", "A3707B", "A3707E", "A3708", "A2904", "A2950", "A2951", "A3101", "A3104"});
    }
};

TEST_F(SingleRowRules, ContactRulesInOrder) {
    edit::TA37Common contact(sheet, Index(), messages);
    contact.SetStru(Set("A37"));
    // Outer blanks are accepted and a blank inside a number is not. Empty cells pass, as the phone
    // cases without a mail address show. The last case has a bad phone and a bad address and
    // expects the address to be reported, although its cell is laid out after the phones.
    ExpectRules(
        {
            {"phones with dashes and dots pass",
             {{"A3707A", "010-6512.3456"}, {"A3707B", " 88886666 "}, {"A3708", "a@b.cn"}},
             "",
             ""},
            {"mail without @", {{"A3708", "a.b.cn"}}, "邮箱输入错误！", "A3708"},
            {"office phone with letters", {{"A3707A", "010-abc"}}, "办公电话输入错误！", "A3707A"},
            {"home phone with a blank inside",
             {{"A3707B", "6512 3456"}},
             "住宅电话输入错误！",
             "A3707B"},
            {"secretary's phone", {{"A3707E", "转3"}}, "秘书电话输入错误！", "A3707E"},
            {"the mail rule comes first",
             {{"A3707A", "x"}, {"A3708", "x"}},
             "邮箱输入错误！",
             "A3708"},
        },
        [&] { return contact.Check(); });
}

TEST_F(SingleRowRules, EntryDatesMayLieAheadButMustBeDates) {
    edit::TA29Common entry(sheet, Index(), messages);
    entry.SetStru(Set("A29"));
    const std::string format = "格式不正确,正确格式如19920305或199203";
    // 20300101 lies after the test day and passes, unlike the dates of the base record. 1992035
    // fails with its seven digits, and 19920230 because February has no 30th, so the calendar is
    // checked and not just the length.
    ExpectRules(
        {
            {"future and month dates pass",
             {{"A2904", "20300101"}, {"A2950", "199203"}, {"A2951", "19920305"}},
             "",
             ""},
            {"unit entry malformed", {{"A2904", "1992035"}}, "“进入本单位日期”" + format, "A2904"},
            {"service entry malformed",
             {{"A2950", "19920230"}},
             "“进入公务员队伍时间”" + format,
             "A2950"},
            {"registration malformed", {{"A2951", "abc"}}, "“公务员登记时间”" + format, "A2951"},
        },
        [&] { return entry.Check(); });
}

TEST_F(SingleRowRules, RetirementApprovalMustBeADate) {
    edit::TA31Common retirement(sheet, Index(), messages);
    retirement.SetStru(Set("A31"));
    ExpectRules(
        {
            {"a month passes", {{"A3104", "201812"}}, "", ""},
            {"malformed",
             {{"A3104", "2018-12"}},
             "离退批准日期格式不正确！只能输入6位或者8位有效日期，如：197812或者19781112",
             "A3104"},
        },
        [&] { return retirement.Check(); });
}

// The A31 handler writes its result into another set: the person's A0163 in A01 becomes "2" as
// soon as either the kind or the approval date is filled, and "1" when both are empty.
TEST_F(SingleRowRules, RetirementSetsThePersonsState) {
    edit::TA31Common retirement(sheet, Index(), messages);
    const struct {
        const char* what;
        TCellEntries cells;
        const char* state;
    } cases[] = {
        {"serving", {}, "1"},
        {"retirement kind only", {{"A3101", "离休", "1"}}, "2"},
        {"approval date only", {{"A3104", "20180101"}}, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSheet();
        Put(c.cells);
        retirement.SetStru(Set("A31"));
        // The state is only worth comparing after a save that went through, so a refusal ends the
        // test here.
        ASSERT_TRUE(retirement.Save());
        EXPECT_EQ(Value(Set("A01"), 0, "A0163"), c.state);
        EXPECT_TRUE(Set("A01").IsRowUnchanged());
    }
}

// This layout has neither the party cells nor the joining date. The check has to cope with fields
// absent from the index and pass without a message.
TEST_F(SingleRowRules, ASheetWithoutJoiningDateAsksForNone) {
    edit::TA01Common base(sheet, Index(), messages, db.Module());
    base.SetStru(Set("A01"));
    EXPECT_TRUE(base.CheckPartyInfo());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SingleRowRules, RefusedSaveReadsNothing) {
    edit::TA37Common contact(sheet, Index(), messages);
    TCommonStru& set = Set("A37");
    contact.SetStru(set);
    Put({{"A3707A", "x"}, {"A3708", "a@b"}});
    EXPECT_FALSE(contact.Save());
    // The address is valid, but the bad phone refuses the save as a whole, so no field may reach
    // the set before the check has passed.
    EXPECT_EQ(Value(set, 0, "A3708"), "");
    // Only the phone is corrected. The address still stands on the sheet from the first attempt
    // and is saved now.
    Put("A3707A", "123");
    EXPECT_TRUE(contact.Save());
    EXPECT_EQ(Value(set, 0, "A3708"), "a@b");
    EXPECT_TRUE(set.IsRowUnchanged());
}

} // namespace
} // namespace osmir
