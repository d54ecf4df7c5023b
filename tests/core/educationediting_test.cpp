// The education and degree dialogs' decisions: the row one opening edits for each invoking
// field, the save's checks in their order, a saved row's mark, deleting (a row that also holds
// the other kind keeps it), and the base record's education and its detail written back.
#include "base/clock.h"
#include "base/processwide.h"
#include "edit/educationediting.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace osmir {
namespace {

using edit::TEducationEditing;
using edit::TEducationKind;
using Values = std::map<std::string, std::string>;

// Gives the tests a current person with a single base row, P1, and a fixed current day. The
// education rows live in the shared set returned by Education(), which the editing object and the
// helpers both work on, so the row one of them leaves current is the row the other sees.
class EducationEditing : public ::testing::Test {
public:
    EducationEditing() {
        // The checks for future dates compare with this day, so their results do not depend on
        // when the tests run.
        Clock::SetFixedToday(CivilDate{2024, 6, 14});
        TCommonStru& base = Base();
        base.Append();
        base.FieldByName("A0000").SetValue("P1");
        base.PostRow();
    }
    // The fixed day is static state that outlives the fixture; without the reset it would leak
    // into tests that run later in the same process.
    ~EducationEditing() override { Clock::SetFixedToday(std::nullopt); }
    EducationEditing(const EducationEditing&) = delete;
    EducationEditing& operator=(const EducationEditing&) = delete;

protected:
    static TCommonStru& Base() { return *CurrentPsnStru().FindSet("A01"); }
    static TCommonStru& Education() { return *CurrentPsnStru().FindSet("A08"); }
    // Moves to the first base row before handing out the field, so the value belongs to P1
    // wherever the cursor stood.
    static TFieldInfo& BaseField(std::string_view name) {
        Base().First();
        return Base().FieldByName(name);
    }
    static void AddRow(const Values& values) {
        Education().Append();
        for (const auto& [field, value] : values) {
            Education().FieldByName(field).SetValue(value);
        }
        Education().PostRow();
    }
    // Reads the row the set stands on, so a test must first have moved there, through Prepare or
    // First.
    static std::string Current(std::string_view field) {
        return Education().FieldByName(field).GetValue();
    }
    // Stands in for the dialog's edit boxes. A box that is not listed reads as empty text, so a
    // case names just the boxes it is about. The map is moved into the returned function, which
    // therefore does not depend on the argument's lifetime.
    static edit::TBoxText Boxes(Values boxes) {
        return [boxes = std::move(boxes)](std::string_view name) {
            const auto found = boxes.find(std::string(name));
            return found == boxes.end() ? std::string() : found->second;
        };
    }

    // Declared before the code tables, so the database exists when they are built and is still
    // there when they are destroyed.
    test::ScratchDatabase db;
    ProcessWide<TOpenCodeStru> codeTables;
};

TEST_F(EducationEditing, EachInvokingFieldEditsItsCategory) {
    const struct {
        TEducationKind kind;
        const char* field;
        const char* caption;
        const char* detail;
        const char* category;
        const char* fullTimeFlag;
        const char* inServiceFlag;
        Values flags;
    } cases[] = {
        {TEducationKind::Education,
         "QRZXL",
         "全日制学历",
         "QRZXLXX",
         "1",
         "A0831",
         "A0838",
         {{"A0831", "1"}, {"A0838", "0"}}},
        {TEducationKind::Education,
         "ZZXL",
         "在职学历",
         "ZZXLXX",
         "2",
         "A0831",
         "A0838",
         {{"A0831", "0"}, {"A0838", "1"}}},
        {TEducationKind::Degree,
         "QRZXW",
         "全日制学位",
         "QRZXWXX",
         "1",
         "A0832",
         "A0839",
         {{"A0832", "1"}, {"A0839", "0"}}},
        {TEducationKind::Degree,
         "ZZXW",
         "在职学位",
         "ZZXWXX",
         "2",
         "A0832",
         "A0839",
         {{"A0832", "0"}, {"A0839", "1"}}},
        {TEducationKind::Education,
         "A0101",
         "",
         "",
         "",
         "A0831",
         "A0838",
         {{"A0831", "0"}, {"A0838", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Education().ClearData(DeletedRows::Discard);
        const char* code = c.kind == TEducationKind::Education ? "A0801B" : "A0802B";
        // A row of another category that has the same code comes first, so taking simply the first
        // row with a code would fail. For category "1" it gets "2"; for "2" and for the empty
        // category it gets "1".
        AddRow({{"A0800", "other"}, {"A0837", c.category[0] == '1' ? "2" : "1"}, {code, "21"}});
        AddRow({{"A0800", "mine"}, {"A0837", c.category}, {code, "21"}});
        TEducationEditing editing(c.kind, Education());
        EXPECT_EQ(editing.Prepare(BaseField(c.field)), c.caption);
        EXPECT_EQ(editing.DetailField(), c.detail);
        EXPECT_EQ(editing.Category(), c.category);
        // The matching row was found, so Prepare added none and left "mine" current.
        EXPECT_EQ(Education().RowCount(), 2);
        EXPECT_EQ(Current("A0800"), "mine");
        // Prepare also sets the pair of flags on the row. Category "1" gives "1" and "0"; category
        // "2" gives "0" and "1", and so does the empty category of A0101. Education uses A0831 and
        // A0838, a degree A0832 and A0839.
        for (const auto& [flag, value] : c.flags) {
            EXPECT_EQ(Current(flag), value) << flag;
        }
    }
}

TEST_F(EducationEditing, RowWithoutThisKindsCodeGetsANewRowBeside) {
    // The category fits, but the row holds only a degree code, so editing the education must not
    // take it over.
    AddRow({{"A0800", "empty"}, {"A0837", "1"}, {"A0802B", "2"}});
    TEducationEditing editing(TEducationKind::Education, Education());
    editing.Prepare(BaseField("QRZXL"));
    ASSERT_EQ(Education().RowCount(), 2);
    // Row indexes start at 0, so this is the added row. It already carries the category, the
    // person's A0000 and an A0800 of its own.
    EXPECT_EQ(Education().RowIndex(), 1);
    EXPECT_EQ(Current("A0837"), "1");
    EXPECT_EQ(Current("A0000"), "P1");
    EXPECT_EQ(Current("A0800").size(), 36U);
}

TEST_F(EducationEditing, ChecksInTheirOrder) {
    const struct {
        const char* what;
        TEducationKind kind;
        Values boxes;
        const char* message;
        // The box the refusal points to. When the enrolment is not before the graduation, this is
        // the graduation box, although the message speaks of the enrolment.
        const char* control;
    } cases[] = {
        {"nothing to check", TEducationKind::Education, {}, "", ""},
        {"enrolment not a date",
         TEducationKind::Education,
         {{"btn_A0804", "2000133"}, {"btn_A0807", "x"}},
         "入学时间输入不正确！",
         "btn_A0804"},
        {"graduation in the future",
         TEducationKind::Education,
         {{"btn_A0807", "20990101"}},
         "毕业时间输入不正确！",
         "btn_A0807"},
        {"enrolment on the graduation day",
         TEducationKind::Education,
         {{"btn_A0804", "20000901"}, {"btn_A0807", "20000901"}},
         "入学时间不能晚于毕业时间！",
         "btn_A0807"},
        {"a year and month each",
         TEducationKind::Education,
         {{"btn_A0804", "199609"}, {"btn_A0807", "200007"}, {"btn_A0881", "4"}},
         "",
         ""},
        {"years not digits",
         TEducationKind::Education,
         {{"btn_A0881", "四"}},
         "学制年限只能填写数字！",
         "btn_A0881"},
        {"conferral in the future",
         TEducationKind::Degree,
         {{"btn_A0808", "20991231"}},
         "学位授予时间输入不正确！",
         "btn_A0808"},
        {"no conferral date", TEducationKind::Degree, {{"btn_A0881", "x"}}, "", ""},
    };
    // The first failing check decides: with "2000133" and "x" both wrong, the enrolment is
    // reported. Equal days are refused, so 20000901 against itself fails, while dates without a
    // day, 199609 and 200007, pass. For a degree the years box is not looked at, so "x" there is
    // accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Check is called without Prepare, so it has to manage with the kind and the box texts
        // alone.
        const TEducationEditing editing(c.kind, Education());
        const auto refusal = editing.Check(Boxes(c.boxes));
        // No refusal is turned into two empty strings, which is how the table states an accepted
        // save.
        EXPECT_EQ(refusal ? refusal->message : std::string(), c.message);
        EXPECT_EQ(refusal ? refusal->control : std::string(), c.control);
    }
}

TEST_F(EducationEditing, SavedRowIsMarkedAndAccepted) {
    for (const TEducationKind kind : {TEducationKind::Education, TEducationKind::Degree}) {
        Education().ClearData(DeletedRows::Discard);
        TEducationEditing editing(kind, Education());
        // The set was just emptied, so Prepare has to add the row that is then saved.
        editing.Prepare(BaseField(kind == TEducationKind::Education ? "QRZXL" : "QRZXW"));
        editing.SaveRow();
        EXPECT_TRUE(Education().IsRowUnchanged());
        EXPECT_EQ(Current(kind == TEducationKind::Education ? "A0899" : "A0898"), "1");
        // Cancelling would take away a row that was added but not accepted. That one row remains
        // shows that SaveRow accepted it.
        Education().CancelChanges();
        EXPECT_EQ(Education().RowCount(), 1);
    }
}

TEST_F(EducationEditing, DeletingKeepsWhatTheDialogDoesNotShow) {
    const struct {
        const char* what;
        TEducationKind kind;
        Values row;
        int rowsLeft;
        // Expected field values of the remaining row; empty when the row itself is to disappear.
        Values left;
    } cases[] = {
        {"education alone", TEducationKind::Education, {{"A0801B", "21"}}, 0, {}},
        {"education beside a degree",
         TEducationKind::Education,
         {{"A0801B", "21"},
          {"A0801A", "大学本科"},
          {"A0804", "199609"},
          {"A0802B", "2"},
          {"A0802A", "学士"},
          {"A0814", "北京大学"}},
         1,
         {{"A0801B", ""},
          {"A0801A", ""},
          {"A0804", ""},
          {"A0802B", "2"},
          {"A0802A", "学士"},
          {"A0814", "北京大学"},
          {"A0831", "0"}}},
        {"degree beside an education",
         TEducationKind::Degree,
         {{"A0801B", "21"}, {"A0802B", "2"}, {"A0808", "200007"}},
         1,
         {{"A0801B", "21"}, {"A0802B", ""}, {"A0808", ""}, {"A0832", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Education().ClearData(DeletedRows::Discard);
        Values row = c.row;
        // Category "1" belongs to both QRZXL and QRZXW, so Prepare settles on this row instead of
        // adding a second one.
        row["A0837"] = "1";
        AddRow(row);
        TEducationEditing editing(c.kind, Education());
        editing.Prepare(BaseField(c.kind == TEducationKind::Education ? "QRZXL" : "QRZXW"));
        // The row goes only if the other kind has no code in it. Otherwise this kind's fields are
        // emptied and its flag, which Prepare had set to "1", falls back to "0". The school in
        // A0814 stays, since the degree uses it too.
        editing.DeleteRow();
        // A deletion that was still pending would be undone here, so the counts below also prove
        // that it was accepted.
        Education().CancelChanges();
        ASSERT_EQ(Education().RowCount(), c.rowsLeft);
        Education().First();
        for (const auto& [field, value] : c.left) {
            EXPECT_EQ(Current(field), value) << field;
        }
    }
}

TEST_F(EducationEditing, BaseRecordTakesTheEducationAndTheSchoolWithTheMajor) {
    TEducationEditing prepared(TEducationKind::Education, Education());
    // Prepare has to come first: it determines the detail field, QRZXLXX here, that
    // WriteBaseRecord fills.
    prepared.Prepare(BaseField("QRZXL"));
    prepared.WriteBaseRecord(
        BaseField("QRZXL"),
        Boxes({{"btn_A0801A", "大学本科"}, {"btn_A0814", "北京大学"}, {"btn_A0824", "法学"}}));
    EXPECT_EQ(BaseField("QRZXL").GetValue(), "大学本科");
    // School and major are joined without a separator: "北京大学" and "法学" give "北京大学法学".
    EXPECT_EQ(BaseField("QRZXLXX").GetValue(), "北京大学法学");
    // Without a detail field only the invoking field is written.
    TEducationEditing other(TEducationKind::Education, Education());
    other.Prepare(BaseField("A0101"));
    other.WriteBaseRecord(BaseField("A0101"), Boxes({{"btn_A0801A", "研究生"}}));
    EXPECT_EQ(BaseField("A0101").GetValue(), "研究生");
    // Still the text of the first write, which the second left alone.
    EXPECT_EQ(BaseField("QRZXLXX").GetValue(), "北京大学法学");
}

} // namespace
} // namespace osmir
