// Information sets: the life of rows through their states, the current row, field errors,
// code captions, and moving values between fields and bound controls.
#include "base/processwide.h"
#include "model/boundcontrol.h"
#include "model/infoseterror.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "packagefixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace osmir {
namespace {

// Loads a small package whose A02 set holds three rows for P1 and follows rows through appends,
// edits, deletions, posting, accepting and cancelling. A short script is turned into calls by
// RunScript, and the Describe helpers turn the working and the committed rows back into text for
// comparison. The scripted tests call LoadRows("P1") before each script, so that no case starts
// from what the one before it left. A fixture derived from this one adds code tables and in-memory
// controls, to check how values pass between fields and controls and how a binding ends.
class CommonStruTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadBytes(
            document, dir,
            test::PackageWith("<rs:data><rs:Table id=\"A02\">"
                              "<z:row A0000=\"P1\" A0200=\"r1\"/>"
                              "<z:row A0000=\"P1\" A0200=\"r2\"/>"
                              "<z:row A0000=\"P1\" A0200=\"r3\"/></rs:Table></rs:data>"));
    }
    // The pointer from FindSet is dereferenced directly, so the schema fixture has to define A02,
    // and A01 for the accessor below.
    TCommonStru& Posts() { return *document.FindSet("A02"); }
    TCommonStru& Persons() { return *document.FindSet("A01"); }

    // Declared before the document, the folder is created first and destroyed last, so it outlives
    // the document loaded through it.
    test::TempDir dir;
    TPsnStru document;
};

// A row as "value" + state letter (N, U, D) + "!" when its value is not accepted.
std::string Describe(const TValueStru& row) {
    // The letters stand at the numeric values of the row states: 0 unchanged, 1 new, 2 deleted.
    // Reordering that enumeration would mislabel every row here.
    static const char kStates[] = {'U', 'N', 'D'};
    // Index 1 is A0200, the field in which the loaded rows differ and which the "=v" word writes.
    const TValueInfo& value = row.Values[1];
    return value.Value + kStates[static_cast<int>(row.State)] +
           (value.Value != value.OldValue ? "!" : "");
}

// Shows the rows a user of the set walks through. A row deleted with Keep is missing here at once,
// so "@1 d" leaves "r1U r3U".
std::string DescribeWorking(const TCommonStru& set) {
    std::string text;
    for (int i = 0; i < set.RowCount(); ++i) {
        text += (i == 0 ? "" : " ") + Describe(set.GetRow(i));
    }
    return text;
}

// Shows the second list, where an appended row is missing until it is posted or accepted, and a
// row deleted with Keep stays with the letter D until the deletion is accepted or cancelled.
std::string DescribeCommitted(const TCommonStru& set) {
    std::string text;
    for (int i = 0; i < set.CommittedRowCount(); ++i) {
        text += (i == 0 ? "" : " ") + Describe(set.GetCommittedRow(i));
    }
    return text;
}

// Runs a script of words on the set: "A" Append, "P" PostRow, "X" AcceptChanges,
// "C" CancelChanges, "d"/"D" DeleteRow(Keep/Discard), "c"/"K" ClearData(Keep/Discard),
// "@n" RowIndex := n, "=v" the current row's A0200 := v.
void RunScript(TCommonStru& set, const std::string& script) {
    // Words are split at whitespace, so a value after "=" cannot contain a blank, and an empty
    // script makes no call.
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
        switch (word[0]) {
        case 'A':
            set.Append();
            break;
        case 'P':
            set.PostRow();
            break;
        case 'X':
            set.AcceptChanges();
            break;
        case 'C':
            set.CancelChanges();
            break;
        case 'd':
            set.DeleteRow(DeletedRows::Keep);
            break;
        case 'D':
            set.DeleteRow(DeletedRows::Discard);
            break;
        case 'c':
            set.ClearData(DeletedRows::Keep);
            break;
        case 'K':
            set.ClearData(DeletedRows::Discard);
            break;
        case '@':
            set.SetRowIndex(std::stoi(word.substr(1)));
            break;
        case '=':
            // Needs a current row, because setting a value without one throws EInfoSetError.
            set.FieldByName("A0200").SetValue(word.substr(1));
            break;
        default:
            // Leaves only this function: the calling test still goes on to compare the rows after
            // the failure is recorded.
            FAIL() << "unknown word " << word;
        }
    }
}

// The pairs of results show how far each operation reaches. In "@0 =x @2 P" the post accepts row 2
// alone, so row 0 stays "xU!" in both lists. In "@1 D C" the cancel brings nothing back, whereas
// "@1 d C" restores r2 in its old place. In "A =n c" the new row vanishes without a D, since it
// was never committed.
TEST_F(CommonStruTest, RowsMoveThroughTheirStates) {
    // Every script starts from the three loaded rows r1 r2 r3, all accepted.
    const struct {
        const char* script;
        const char* working;
        const char* committed;
    } cases[] = {
        {"", "r1U r2U r3U", "r1U r2U r3U"},
        {"A =n", "r1U r2U r3U nN!", "r1U r2U r3U"},
        {"A =n P", "r1U r2U r3U nU", "r1U r2U r3U nU"},
        {"A =n X", "r1U r2U r3U nU", "r1U r2U r3U nU"},
        {"A =n C", "r1U r2U r3U", "r1U r2U r3U"},
        {"A =n c", "", "r1D r2D r3D"},
        {"A =n d", "r1U r2U r3U", "r1U r2U r3U"},
        {"@1 d", "r1U r3U", "r1U r2D r3U"},
        {"@1 d X", "r1U r3U", "r1U r3U"},
        {"@1 d C", "r1U r2U r3U", "r1U r2U r3U"},
        {"@1 D", "r1U r3U", "r1U r3U"},
        {"@1 D C", "r1U r3U", "r1U r3U"},
        {"c C", "r1U r2U r3U", "r1U r2U r3U"},
        {"c X", "", ""},
        {"K", "", ""},
        {"K C", "", ""},
        {"@0 =x", "xU! r2U r3U", "xU! r2U r3U"},
        {"@0 =x C", "r1U r2U r3U", "r1U r2U r3U"},
        {"@0 =x P", "xU r2U r3U", "xU r2U r3U"},
        {"@0 =x @2 P", "xU! r2U r3U", "xU! r2U r3U"},
        {"@0 =x X", "xU r2U r3U", "xU r2U r3U"},
        {"@0 =x @1 d C", "r1U r2U r3U", "r1U r2U r3U"},
        {"A =n @0 d X C", "r2U r3U nU", "r2U r3U nU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Loads the rows afresh, since all the cases work on the same set.
        Posts().LoadRows("P1");
        RunScript(Posts(), c.script);
        EXPECT_EQ(DescribeWorking(Posts()), c.working);
        EXPECT_EQ(DescribeCommitted(Posts()), c.committed);
    }
}

// CancelChanges and the deletions with Keep leave the flag as it was, so it does not tell whether
// deletions are pending. "@9 P" shows that PostRow raises it even when the index lies beyond the
// three rows.
TEST_F(CommonStruTest, OperationsThatSetModified) {
    const struct {
        const char* script;
        bool modified;
    } cases[] = {{"A", true},  {"P", true},  {"X", true},   {"C", false},
                 {"d", false}, {"c", false}, {"@9 P", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Posts().LoadRows("P1");
        // Cleared after loading, so that a true flag can only come from the script.
        Posts().SetModified(false);
        RunScript(Posts(), c.script);
        EXPECT_EQ(Posts().Modified(), c.modified);
    }
}

TEST_F(CommonStruTest, AppendMakesAnEmptyCurrentRowOfEveryField) {
    TCommonStru& persons = Persons();
    persons.Append();
    EXPECT_FALSE(persons.Eof());
    EXPECT_EQ(persons.RowIndex(), persons.RowCount() - 1);
    // The appended row is row 0 because the package holds no A01 rows. Six is the number of A01
    // fields in the schema fixture and changes with it.
    ASSERT_EQ(persons.GetRow(0).Values.size(), 6u);
    for (const TValueInfo& value : persons.GetRow(0).Values) {
        EXPECT_EQ(value.Value, "");
        EXPECT_EQ(value.OldValue, "");
    }
}

// Without a current row, reads give empty texts, the unchanged tests answer true and a delete
// returns false; only setting a value is an error.
TEST_F(CommonStruTest, NavigationAndTheAbsentCurrentRow) {
    TCommonStru& persons = Persons();
    persons.Last();
    // Last on an empty set gives index 0, not -1, so the index alone does not prove that a row
    // exists; Eof has to be asked.
    EXPECT_EQ(persons.RowIndex(), 0);
    EXPECT_TRUE(persons.Eof());
    EXPECT_EQ(persons.GetValueInfo(0), nullptr);
    EXPECT_TRUE(persons.IsRowUnchanged());
    EXPECT_TRUE(persons.AreBoundFieldsUnchanged());
    EXPECT_EQ(persons.FieldByName("A0101").GetValue(), "");
    EXPECT_EQ(persons.FieldByName("A0101").GetDisplayText(), "");
    EXPECT_FALSE(persons.DeleteRow(DeletedRows::Keep));
    try {
        persons.FieldByName("A0101").SetValue("x");
        FAIL() << "no error";
    } catch (const EInfoSetError& error) {
        EXPECT_STREQ(error.what(), "空对象无法赋值");
    }

    Posts().LoadRows("P1");
    Posts().First();
    EXPECT_EQ(Posts().GetValueInfo(1)->Value, "r1");
    Posts().Next();
    Posts().Next();
    EXPECT_EQ(Posts().FieldByName("A0200").GetValue(), "r3");
    Posts().Next();
    EXPECT_TRUE(Posts().Eof());
    // Eof also covers a negative index, not just the position behind the last row.
    Posts().SetRowIndex(-1);
    EXPECT_TRUE(Posts().Eof());
    EXPECT_FALSE(Posts().DeleteRow(DeletedRows::Discard));
    EXPECT_EQ(Posts().RowIndex(), 2) << "a failed delete still moves to the last row";
    EXPECT_EQ(Posts().RowCount(), 3);
}

TEST_F(CommonStruTest, AnUnknownFieldNameIsAnErrorNamingTheField) {
    // FindField reports an unknown name with null, while FieldByName throws; callers choose by
    // whether the field may be absent.
    EXPECT_EQ(Persons().FindField("A9999"), nullptr);
    try {
        Persons().FieldByName("A9999");
        FAIL() << "no error";
    } catch (const EInfoSetError& error) {
        EXPECT_STREQ(error.what(), "找不到列\"A9999\"");
    }
}

TEST_F(CommonStruTest, UnchangedTestsCoverAllFieldsOrOnlyTheBoundOnes) {
    TCommonStru& persons = Persons();
    persons.Append();
    // Posting accepts the empty values, so the differences tested below come only from the values
    // set afterwards.
    persons.PostRow();
    persons.FieldByName("A0000").SetValue("P1"); // a field without a control name
    EXPECT_FALSE(persons.IsRowUnchanged());
    EXPECT_TRUE(persons.AreBoundFieldsUnchanged());
    persons.FieldByName("A0107").SetValue("19800101"); // "a:obj" without "|": no control name
    EXPECT_TRUE(persons.AreBoundFieldsUnchanged());
    // This field has a control name in the schema, which is what counts as bound here: no control
    // object is attached in this test.
    persons.FieldByName("A0101").SetValue("张三");
    EXPECT_FALSE(persons.AreBoundFieldsUnchanged());
    persons.FieldByName("A0101").AcceptValue();
    EXPECT_TRUE(persons.AreBoundFieldsUnchanged());
    EXPECT_EQ(persons.FieldByName("A0101").GetOldValue(), "张三");
}

// A control that keeps its text in memory. It has no unbinding code of its own, so the ending of
// bindings tested below is the work of BoundControl and the field.
class FakeControl : public BoundControl {
public:
    explicit FakeControl(ControlKind kind, std::string text = "")
        : kind_(kind), text_(std::move(text)) {}
    ControlKind Kind() const override { return kind_; }
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    ControlKind kind_;
    std::string text_;
};

// The controls are members of this derived class and the document belongs to the base, so the
// controls are destroyed first, while the fields they are bound to still exist.
class BoundControlsTest : public CommonStruTest {
protected:
    void SetUp() override {
        // Has to come first, because it loads the document from which persons() takes its set.
        CommonStruTest::SetUp();
        CodeTables().AddFixedTable("GB2261", {"1=`男|1", "2=`女|1"});
        persons().Append();
        Field("A0101").SetValue("张三");
        Field("A0104").SetValue("1");
        Field("A1701").SetValue("简历");
        Field("A0192").SetValue("科长");
        // Makes the values above the accepted ones, to which RevertValue returns.
        persons().PostRow();
        Field("A0101").SetControl(&name);
        Field("A0104").SetControl(&sex);
        Field("A1701").SetControl(&resume);
        Field("A0192").SetControl(&duty);
        Field("A0107").SetControl(&other);
    }
    TCommonStru& persons() { return Persons(); }
    TFieldInfo& Field(std::string_view fieldName) { return persons().FieldByName(fieldName); }

    ProcessWide<TOpenCodeStru> codeTables;
    FakeControl name{ControlKind::ButtonEdit};
    FakeControl sex{ControlKind::ButtonEdit};
    FakeControl resume{ControlKind::RichText};
    FakeControl duty{ControlKind::ButtonEdit};
    FakeControl other{ControlKind::Other, "untouched"};
};

TEST_F(BoundControlsTest, WriteToControlsShowsDisplayTextsInEditsOnly) {
    persons().WriteToControls();
    EXPECT_EQ(name.Text(), "张三");
    EXPECT_EQ(sex.Text(), "男") << "a code field shows its caption";
    EXPECT_EQ(resume.Text(), "简历");
    EXPECT_EQ(duty.Text(), "科长");
    EXPECT_EQ(other.Text(), "untouched");

    // The table has only the codes 1 and 2. An unknown code keeps its value and merely has no
    // caption to show.
    Field("A0104").SetValue("9");
    EXPECT_EQ(Field("A0104").GetDisplayText(), "");
    EXPECT_EQ(Field("A0104").GetValue(), "9");
    {
        // Takes the place of the fixture's tables until the block ends. Code 1 has a caption in
        // those, so the empty text can only come from the inner, empty ones.
        const ProcessWide<TOpenCodeStru> emptyTables;
        Field("A0104").SetValue("1");
        EXPECT_EQ(Field("A0104").GetDisplayText(), "") << "no code tables, no captions";
    }
}

TEST_F(BoundControlsTest, ReadFromControlsSkipsKeyLockedAndCodeFields) {
    name.SetText("李四");
    // This is the caption of code 2, yet the field must keep 1: captions are not translated back
    // into codes.
    sex.SetText("女");
    resume.SetText("新简历");
    duty.SetText("typed");
    // Given a value first, so that the reading is seen to empty it, although the control's own
    // text is "untouched".
    Field("A0107").SetValue("19800101");
    persons().ReadFromControls();
    EXPECT_EQ(Field("A0101").GetValue(), "李四");
    EXPECT_EQ(Field("A0104").GetValue(), "1") << "code field";
    EXPECT_EQ(Field("A1701").GetValue(), "新简历");
    EXPECT_EQ(Field("A0192").GetValue(), "科长") << "key-locked field";
    EXPECT_EQ(Field("A0107").GetValue(), "") << "another kind of control reads as empty";
}

TEST_F(BoundControlsTest, RevertValueRestoresTheAcceptedValueAndShowsIt) {
    Field("A0101").SetValue("王五");
    Field("A0101").RevertValue();
    EXPECT_EQ(Field("A0101").GetValue(), "张三");
    EXPECT_EQ(name.Text(), "张三");

    // Unbound before the edit's text changes, so that any later change of "kept" would show that
    // ShowInControl still reached the old control.
    Field("A0101").SetControl(nullptr);
    name.SetText("kept");
    Field("A0101").ShowInControl();
    EXPECT_EQ(name.Text(), "kept") << "an unbound field changes no control";
}

// Neither side of a binding outlives the other's reference to it.
TEST_F(CommonStruTest, ABindingEndsWithWhicheverSideEndsFirst) {
    // Both references hold only until LoadSchema below frees the fields; after that only the
    // controls may be asked.
    TFieldInfo& name = Persons().FieldByName("A0101");
    TFieldInfo& sex = Persons().FieldByName("A0104");
    {
        FakeControl edit{ControlKind::ButtonEdit};
        name.SetControl(&edit);
        EXPECT_EQ(edit.BoundField(), &name);
    }
    EXPECT_EQ(name.Control(), nullptr) << "a destroyed control unbinds its field";

    FakeControl first{ControlKind::ButtonEdit};
    FakeControl second{ControlKind::ButtonEdit};
    name.SetControl(&first);
    name.SetControl(&second);
    EXPECT_EQ(first.BoundField(), nullptr) << "the field moved to the second control";
    EXPECT_EQ(second.BoundField(), &name);
    // A binding is one to one. Giving the second control to another field also has to clear the
    // pointer in the field that held it.
    sex.SetControl(&second);
    EXPECT_EQ(name.Control(), nullptr) << "the control shows the other field now";
    EXPECT_EQ(sex.Control(), &second);
    sex.SetControl(nullptr);
    EXPECT_EQ(second.BoundField(), nullptr);

    name.SetControl(&first);
    Persons().LoadSchema(); // frees every field of the set
    EXPECT_EQ(first.BoundField(), nullptr) << "a freed field unbinds its control";
}

} // namespace
} // namespace osmir
