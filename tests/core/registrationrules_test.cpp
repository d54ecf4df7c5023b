// The registration form's editing rules on the shipped template: the walk of Tab, Enter and the
// arrows, the cleaning of typed and pasted text, the cells that take their text from the
// picker, the post names, sort ids and companion fields, the button cells, the context menu,
// the photo cell and the resume cell, with a host that records what the window was asked.
#include "edit/registrationrules.h"

#include "base/xmlchars.h"
#include "datamodule/dtmsql.h"
#include "edit/cellindex.h"
#include "edit/posttitles.h"
#include "edit/registrationhost.h"
#include "edit/registrationsheet.h"
#include "edit/sheet.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/setcodes.h"
#include "registrationformfixture.h"
#include "sqlite/sqlitedatabase.h"
#include "sqlite/sqlitetable.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace osmir {
namespace {

using edit::TCellIndex;
using edit::TCellPos;
using edit::TcellPositioin;
using edit::TFormPrompt;
using edit::TPhotoEdit;
using edit::TRegistrationRules;
using edit::TRegistrationSheet;
using edit::TShiftState;
using test::PersonIds;
namespace keys = edit::keys;

// The caption that belongs to code 01 in the post category cells.
constexpr std::string_view kCivilServantPost = "公务员、参照管理人员岗位";

// Does what the window would and records what it was asked.
class RecordingHost final : public edit::TRegistrationHost {
public:
    struct TEditorShown {
        edit::TCellRange range;
        std::string text;
        int fontSize = 0;
        int indent = 0;
    };
    struct TFitAsked {
        std::string text;
        bool hangingIndent = false;
    };

    // Gives the same answer until the test changes it, so several clicks can share one pick; an
    // empty pick stands for a cancelled dialog. The field's name is recorded in either case.
    std::optional<TCodePick> PickCode(TFieldInfo& field) override {
        pickedFields.push_back(field.GetFieldName());
        return pick;
    }
    TPhotoEdit EditPhoto(const std::string& personId) override {
        photoPersons.push_back(personId);
        return photo;
    }
    // A recognisable layout: the text in brackets, a smaller size for a laid-out resume.
    edit::TResumeFit FitResume(const std::string& text, bool hangingIndent) override {
        fits.push_back({text, hangingIndent});
        // The brackets let a test tell the text shown in the cell from the stored one. The two
        // sizes and indents, 10 with 36 and 12 with 0, show which kind of layout was asked for
        // without measuring any font.
        return {hangingIndent ? 10 : 12, hangingIndent ? 36 : 0, "[" + text + "]"};
    }
    void ShowResumeEditor(const edit::TCellRange& range, const std::string& text, int fontSize,
                          int indent) override {
        editorVisible = true;
        editorShown.push_back({range, text, fontSize, indent});
    }
    void HideResumeEditor() override { editorVisible = false; }
    bool ResumeEditorVisible() const override { return editorVisible; }
    std::string ClipboardText() override { return clipboard; }

    std::optional<TCodePick> pick;
    TPhotoEdit photo;
    std::string clipboard;
    bool editorVisible = false;
    std::vector<std::string> pickedFields;
    std::vector<std::string> photoPersons;
    std::vector<TFitAsked> fits;
    std::vector<TEditorShown> editorShown;
};

class RegistrationRulesTest : public test::RegistrationForm {
protected:
    // The base fixture has already created the form in its constructor, so it can be dereferenced
    // here.
    RegistrationRulesTest() : rules(*form, host) {}

    edit::TSheet& Sheet() { return form->Sheet(); }

    // An unknown name fails the test but does not stop it: the caller goes on with a default
    // position, so further failures after this one may just follow from it.
    TcellPositioin Place(std::string_view name) const {
        const std::optional<TcellPositioin> place = form->Index().Find(name);
        EXPECT_TRUE(place.has_value()) << name;
        return place.value_or(TcellPositioin{});
    }
    void MoveTo(std::string_view name) {
        const TcellPositioin place = Place(name);
        Sheet().MoveTo(place.col, place.row);
    }
    // The name of the current cell, without "@".
    std::string Current() {
        return TCellIndex::PlainName(
            Sheet().GetCellName(Sheet().GetCurrentCol(), Sheet().GetCurrentRow()));
    }
    TCellPos CurrentPos() const {
        return {form->Sheet().GetCurrentCol(), form->Sheet().GetCurrentRow()};
    }
    // The rules change the key they are given. A result of kNone means they have used it up, and
    // an unchanged key is left for the sheet or the open editor to act on.
    int Press(int key, TShiftState shift = {}) {
        rules.OnKeyDown(key, shift);
        return key;
    }
    // Writes to the sheet directly, without the rules and without touching the set's field.
    // Leaving out the code clears the one the cell had, which is how tests produce text that was
    // not picked.
    void Put(std::string_view name, std::string text, std::string code = {}) {
        const TcellPositioin place = Place(name);
        Sheet().SetCellText(place.col, place.row, std::move(text));
        Sheet().SetCellValue(place.col, place.row, std::move(code));
    }
    std::string TextOf(std::string_view name) {
        const TcellPositioin place = Place(name);
        return Sheet().GetCellText(place.col, place.row);
    }
    std::string CodeOf(std::string_view name) {
        const TcellPositioin place = Place(name);
        return Sheet().GetCellValue(place.col, place.row);
    }
    bool IsButton(std::string_view name) {
        const TcellPositioin place = Place(name);
        return !Sheet().GetCellButtonText(place.col, place.row).empty();
    }
    // Types into the named cell as the view does: the rules admit the edit, clean the text at
    // its end and hear of the change. False when the edit was refused.
    // Moves to the named cell and asks the rules to admit editing it, as F2 does: the approval.
    int AskToEdit(std::string_view name) {
        MoveTo(name);
        const TcellPositioin place = Place(name);
        // Starts as admitted; the rules set it to 0 to refuse.
        int approve = 1;
        rules.OnAllowEditCell(place.col, place.row, approve);
        return approve;
    }
    bool Type(std::string_view name, const std::string& text) {
        int approve = AskToEdit(name);
        if (approve == 0) {
            return false;
        }
        const TcellPositioin place = Place(name);
        std::string typed = text;
        rules.OnEditFinish(typed, approve);
        // A change is reported when the cleaned text differs from what the cell holds, so typing
        // the same text again does not reach OnChangeCell. That call may alter its text, so the
        // cell is written once more with the result.
        if (approve != 0 && typed != Sheet().GetCellText(place.col, place.row)) {
            Sheet().SetCellText(place.col, place.row, typed);
            std::string changed = typed;
            rules.OnChangeCell(place.col, place.row, changed);
            Sheet().SetCellText(place.col, place.row, changed);
        }
        return true;
    }
    // Does not move the cursor. A code cell picks nothing unless it is the current cell, so tests
    // of picks call MoveTo first.
    void Click(std::string_view name) {
        const TcellPositioin place = Place(name);
        rules.OnButtonCellClicked(place.col, place.row, 0);
    }
    std::vector<edit::TMenuItem> MenuOn(std::string_view name) {
        const TcellPositioin place = Place(name);
        Sheet().BeginMenu();
        rules.OnMenuStart(place.col, place.row, edit::kMenuSectionCells);
        // The items are copied while the menu is still open, since the sheet is asked for them
        // between BeginMenu and EndMenu.
        std::vector<edit::TMenuItem> items = Sheet().MenuItems();
        Sheet().EndMenu();
        return items;
    }
    // Leaves the set on the row it read. A test that wants to know which row the rules selected
    // must check RowIndex before calling this.
    static std::string Field(std::string_view set, int row, std::string_view field) {
        TCommonStru& stru = TRegistrationSheet::SetByCode(set);
        stru.SetRowIndex(row);
        return stru.FieldByName(field).GetValue();
    }
    // Moves the set to the row as Field does, and writes the field without changing the cell on
    // the sheet.
    static void SetField(std::string_view set, int row, std::string_view field, std::string value) {
        TCommonStru& stru = TRegistrationSheet::SetByCode(set);
        stru.SetRowIndex(row);
        stru.FieldByName(field).SetValue(std::move(value));
    }
    // Both ends are included, so a caller may pass the button's own row as the last one.
    std::vector<int> HiddenRowsOf(int first, int last) {
        std::vector<int> hidden;
        for (int row = first; row <= last; ++row) {
            if (Sheet().IsRowHidden(row)) {
                hidden.push_back(row);
            }
        }
        return hidden;
    }

    // Declared before the rules, which are constructed with it and are destroyed first.
    RecordingHost host;
    TRegistrationRules rules;
};

// --- the walk ----------------------------------------------------------------------------------

struct WalkCase {
    // Names the case in the trace of a failure.
    std::string what;
    std::string from;
    int key;
    TShiftState shift;
    std::string to;
};

TEST_F(RegistrationRulesTest, KeysWalkTheEditableNamedCellsInTemplateOrder) {
    form->NewPerson();
    // The first two members of the shift state are Shift and Ctrl, as the two values below use
    // them.
    const TShiftState none;
    const TShiftState shifted{true, false, false};
    const TShiftState ctrl{false, true, false};
    const std::vector<WalkCase> cases = {
        {"Right to the next cell of the row", "A0101", keys::kRight, none, "A0104"},
        {"Tab the same", "A0101", keys::kTab, none, "A0104"},
        {"Enter the same", "A0101", keys::kEnter, none, "A0104"},
        {"Down the same", "A0101", keys::kDown, none, "A0104"},
        {"the photo cell is always a stop", "A0107", keys::kRight, none, "photo"},
        {"on from the photo", "photo", keys::kRight, none, "A0117"},
        {"the read-only summary is passed over", "A01K03", keys::kRight, none, "A0197"},
        {"hidden education rows and their button passed over", "A0881_0", keys::kRight, none,
         "A0601_0"},
        {"Left goes back", "A0104", keys::kLeft, none, "A0101"},
        {"Up goes back to the photo", "A0117", keys::kUp, none, "photo"},
        {"Shift+Tab goes back", "A0104", keys::kTab, shifted, "A0101"},
        {"Ctrl+Tab goes back", "A0104", keys::kTab, ctrl, "A0101"},
        {"back from the first cell goes forward", "A0101", keys::kLeft, none, "A0104"},
        {"back past hidden rows", "A0601_0", keys::kLeft, none, "A0881_0"},
    };
    for (const WalkCase& walk : cases) {
        SCOPED_TRACE(walk.what);
        // Each case places the cursor itself, so the order of the cases does not matter.
        MoveTo(walk.from);
        // The key has to be used up, otherwise the sheet would handle the same key and move the
        // cursor a second time.
        EXPECT_EQ(Press(walk.key, walk.shift), keys::kNone);
        EXPECT_EQ(Current(), walk.to);
        const TcellPositioin to = Place(walk.to);
        // The thick border marks the current cell. The cell that was left must get its normal
        // frame back, or two cells would look current.
        EXPECT_EQ(Sheet().GetCellBorder(to.col, to.row, edit::TBorderSide::Left),
                  edit::kBorderThick);
        const TcellPositioin from = Place(walk.from);
        EXPECT_EQ(Sheet().GetCellBorder(from.col, from.row, edit::TBorderSide::Left),
                  edit::kBorderFrame);
    }
}

TEST_F(RegistrationRulesTest, ArrowsStayInTheCellBeingEditedAndMoveOnceItIsFinished) {
    form->NewPerson();
    int approve = AskToEdit("A0101");
    ASSERT_EQ(approve, 1);
    EXPECT_TRUE(rules.Editing());
    // The key comes back unchanged, which leaves it to the editor to move its own caret.
    EXPECT_EQ(Press(keys::kRight), keys::kRight);
    EXPECT_EQ(Press(keys::kDown), keys::kDown);
    EXPECT_EQ(Current(), "A0101");

    std::string text = "吴十";
    // Ending the edit is what releases the arrows: the same key that was passed through above now
    // moves the cursor.
    rules.OnEditFinish(text, approve);
    EXPECT_FALSE(rules.Editing());
    EXPECT_EQ(Press(keys::kRight), keys::kNone);
    EXPECT_EQ(Current(), "A0104");
}

TEST_F(RegistrationRulesTest, ShiftAloneAndEnterOnAButtonMoveNowhere) {
    form->NewPerson();
    MoveTo("A0101");
    // 16 is the code of the Shift key itself, which arrives as a key press of its own. It is used
    // up like a letter pressed with Shift, and the cursor stays.
    EXPECT_EQ(Press(16, {true, false, false}), keys::kNone);
    EXPECT_EQ(Press('A', {true, false, false}), keys::kNone);
    EXPECT_EQ(Current(), "A0101");

    MoveTo("btn_A08");
    EXPECT_EQ(Press(keys::kEnter), keys::kNone);
    EXPECT_EQ(Current(), "btn_A08");

    // A button that reveals a row disarms Enter once: the Enter that clicked it stays put.
    Click("btn_A08");
    EXPECT_EQ(Current(), "A0837_1");
    // The first Enter after the click is swallowed and arms the key again; the second one walks on
    // from A0837_1 to A0801B_1. Without this, the Enter that pressed the button would also leave
    // the row it has just revealed.
    EXPECT_FALSE(rules.EnterArmed());
    EXPECT_EQ(Press(keys::kEnter), keys::kNone);
    EXPECT_EQ(Current(), "A0837_1");
    EXPECT_TRUE(rules.EnterArmed());
    Press(keys::kEnter);
    EXPECT_EQ(Current(), "A0801B_1");
}

// --- typed and pasted text ---------------------------------------------------------------------

struct TypedCase {
    std::string cell;
    std::string typed;
    std::string kept;
};

TEST_F(RegistrationRulesTest, TypedTextIsCutAndCleanedByCharacters) {
    form->NewPerson();
    // The limits count characters, not bytes: A0184 keeps 18 of the 20 Chinese characters just as
    // it keeps 18 digits. In the name cell blanks and most punctuation are dropped, while both
    // kinds of full stop become the middle dot used inside names. Where no length applies, control
    // characters are removed but a tab stays.
    const std::vector<TypedCase> cases = {
        {"A0101", "张 三,", "张三"},
        {"A0101", "阿依.古丽。娜", "阿依·古丽·娜"},
        {"A0101", "李、四:五;六\r\n", "李四五六"},
        {"A0184", "11010119700101001X99", "11010119700101001X"},
        {"A0184", "一二三四五六七八九十一二三四五六七八九十",
         "一二三四五六七八九十一二三四五六七八"},
        {"A0107", "1970010112", "19700101"},
        {"A0134", "一九九零年七月一日起", "一九九零年七月一"},
        {"A2904", "2001030405", "20010304"},
        {"A3104", "20200101xx", "20200101"},
        {"A3714", "1000001234", "100000"},
        {"A0881_0", "四年", "四"},
        {"A0197", "财务\x01管理\x0B\x1F", "财务管理"},
        {"A0197", "no cut\tat all", "no cut\tat all"},
    };
    for (const TypedCase& typed : cases) {
        SCOPED_TRACE(typed.cell + " " + typed.typed);
        // Several cases share a cell, so it is emptied first; text left from the case before could
        // otherwise be taken for the result.
        Put(typed.cell, "");
        ASSERT_TRUE(Type(typed.cell, typed.typed));
        EXPECT_EQ(TextOf(typed.cell), typed.kept);
    }
}

TEST_F(RegistrationRulesTest, AnEditEndedByMovingOnIsCleanedByTheEditedCell) {
    form->NewPerson();
    int approve = AskToEdit("A0184");
    ASSERT_EQ(approve, 1);
    // The cursor is on a date cell when the edit ends. Were the text cleaned by the current cell,
    // it would be cut to 8 characters instead of the 18 of the cell that was edited.
    MoveTo("A0107");
    std::string typed = "11010119700101001X99";
    rules.OnEditFinish(typed, approve);
    EXPECT_EQ(typed, "11010119700101001X");
}

TEST_F(RegistrationRulesTest, PastingIsTheFormsOwnAndCleansLikeTyping) {
    form->OpenPerson(PersonIds(Database()).front());
    const TcellPositioin remark = Place("A0197");
    MoveTo("A0197");
    host.clipboard = "会计\x02审计\r\n";
    int approve = 1;
    rules.OnPaste(remark.col, remark.row, approve);
    // Refusing tells the sheet not to paste by itself, because the rules have already written the
    // cleaned text. An approval here would paste the raw clipboard over it.
    EXPECT_EQ(approve, 0);
    EXPECT_EQ(TextOf("A0197"), "会计审计");
    EXPECT_FALSE(form->Saved());

    host.clipboard = "110101197001010019123";
    rules.OnPaste(Place("A0184").col, Place("A0184").row, approve);
    // The clipboard holds 21 digits and the cell keeps 18, the same limit as for typing.
    EXPECT_EQ(TextOf("A0184"), "110101197001010019");

    // Code cells take picks only; read-only cells nothing.
    for (const std::string_view cell : {"A0117", "A0196", "btn_ZW"}) {
        SCOPED_TRACE(cell);
        // The clipboard still holds the number from above, so a paste that got through would show
        // as a changed text.
        const std::string before = TextOf(cell);
        const TcellPositioin place = Place(cell);
        approve = 1;
        rules.OnPaste(place.col, place.row, approve);
        EXPECT_EQ(approve, 0);
        EXPECT_EQ(TextOf(cell), before);
    }

    approve = 1;
    rules.OnCut(approve);
    EXPECT_EQ(approve, 0);
    approve = 1;
    // Formulas are refused even in a cell that accepts typed text.
    rules.OnAllowInputFormula(remark.col, remark.row, approve);
    EXPECT_EQ(approve, 0);
}

TEST_F(RegistrationRulesTest, CodeCellsWithoutAPickedCodeRefuseTyping) {
    form->NewPerson();
    for (const std::string_view cell :
         {"A0801B_0", "A0802B_0", "A0827_0", "A0201_0", "A14Z304B_0", "A0601_0"}) {
        SCOPED_TRACE(cell);
        // Text without a code was not picked. The refused edit also empties the cell, so that such
        // text does not remain.
        Put(cell, "大学");
        EXPECT_FALSE(Type(cell, "大学本科"));
        EXPECT_EQ(TextOf(cell), "");

        // With a code present the caption may be reworded, and the code stays as it was picked.
        Put(cell, "大学", "21");
        EXPECT_TRUE(Type(cell, "大学本科"));
        EXPECT_EQ(TextOf(cell), "大学本科");
        EXPECT_EQ(CodeOf(cell), "21");
    }
    // The typed caption also reaches the caption field of each set, beside the field that holds
    // the code.
    EXPECT_EQ(Field("A08", 0, "A0801A"), "大学本科");
    EXPECT_EQ(Field("A06", 0, "A0602"), "大学本科");
    EXPECT_EQ(Field("A14Z3", 0, "A14Z304A"), "大学本科");
}

// --- picks, post names and sort ids ------------------------------------------------------------

TEST_F(RegistrationRulesTest, APickStoresCodeAndCaptionOrTheCaptionAlone) {
    form->NewPerson();
    MoveTo("A0117");
    host.pick = TCodePick{"01", "汉族"};
    Click("A0117");
    EXPECT_EQ(TextOf("A0117"), "汉族");
    EXPECT_EQ(CodeOf("A0117"), "01");
    EXPECT_FALSE(form->Saved());

    MoveTo("A0111A@");
    // This cell stores the caption alone, so its code stays empty. Its name on the template ends
    // in "@", and it is found with or without that sign.
    host.pick = TCodePick{"110101", "北京市东城区"};
    Click("A0111A@");
    EXPECT_EQ(TextOf("A0111A"), "北京市东城区");
    EXPECT_EQ(CodeOf("A0111A"), "");

    // The field of the cell's own row is picked, and the caption reaches its companion.
    MoveTo("A0801B_1");
    host.pick = TCodePick{"21", "大学本科"};
    Click("A0801B_1");
    // Has to come before the call of Field, which would itself move the set to row 1 and hide a
    // wrong selection.
    EXPECT_EQ(TRegistrationSheet::SetByCode("A08").RowIndex(), 1);
    EXPECT_EQ(Field("A08", 1, "A0801A"), "大学本科");

    // The first party picked opens or closes the date of joining.
    const TcellPositioin joined = Place("A0144");
    // Code 01 makes the date cell editable and code 05 locks it. The order matters: the second
    // pick shows that an open date is closed again.
    for (const auto& [code, input] :
         {std::pair{"01", edit::kInputEditable}, std::pair{"05", edit::kInputLocked}}) {
        SCOPED_TRACE(code);
        MoveTo("A0141A");
        host.pick = TCodePick{code, "党派"};
        Click("A0141A");
        EXPECT_EQ(Sheet().GetCellInput(joined.col, joined.row), input);
    }

    // A click on a code cell that is not current picks nothing; a cancelled pick changes
    // nothing.
    host.pick = TCodePick{"02", "蒙古族"};
    // The cursor is still on A0141A from the loop, so this click must not open the picker.
    Click("A0117");
    host.pick.reset();
    MoveTo("A0117");
    Click("A0117");
    EXPECT_EQ(TextOf("A0117"), "汉族");
    // Holds one entry for each time the picker opened: two for the party loop, none for the click
    // on the cell that was not current, and a last one for the cancelled pick. The names are those
    // of the fields, without the row suffix.
    EXPECT_EQ(host.pickedFields,
              (std::vector<std::string>{"A0117", "A0111A", "A0801B", "A0141A", "A0141A", "A0117"}));
}

class PostNames : public RegistrationRulesTest {
protected:
    PostNames() {
        std::vector<std::string> units;
        for (const auto cursor =
                 Database().Query("select B0111 from B01 where B0194 = '1' order by B0111");
             !cursor->Eof(); cursor->MoveNext()) {
            units.push_back(cursor->RawText(0));
        }
        // at() throws if the synthetic data has fewer than two such units, so the tests do not run
        // on a missing one.
        pickedUnit = units.at(0);
        typedUnit = units.at(1);
        // The two units differ in B0131, which decides how a post name is entered: with 1001 it is
        // picked, with 21 it is typed.
        Database().Execute("update B01 set B0131 = '1001' where B0111 = '" + pickedUnit + "'");
        Database().Execute("update B01 set B0131 = '21' where B0111 = '" + typedUnit + "'");
        // The organisation table was available before the updates above, so it is rebuilt to carry
        // the new categories; the form is then shown again with them.
        CodeTables().GetTable(kOrgSet, "1", TableReload::Rebuild);
        form->Show();
        form->NewPerson();
    }

    void PickUnit(int post, const std::string& unit) {
        const std::string cell = "A0201_" + std::to_string(post);
        // The cell has to be current, or the click would pick nothing.
        MoveTo(cell);
        host.pick = TCodePick{unit, "某单位"};
        Click(cell);
    }

    std::string pickedUnit;
    std::string typedUnit;
};

TEST_F(PostNames, TheUnitsCategoryDecidesWhetherThePostNameIsPicked) {
    Put("A0215B_2", "科长");
    PickUnit(2, pickedUnit);
    EXPECT_TRUE(IsButton("A0215B_2"));
    // The name was there before the unit was picked and had no code. It is kept under ZZZZ, a code
    // that lets the cell hold text that is not from the picker.
    EXPECT_EQ(CodeOf("A0215B_2"), "ZZZZ");
    EXPECT_EQ(Field("A02", 2, "A0201A"), "某单位");

    // Changing to the other kind of unit takes back the button and the code but leaves the name
    // the user had entered.
    PickUnit(2, typedUnit);
    EXPECT_FALSE(IsButton("A0215B_2"));
    EXPECT_EQ(CodeOf("A0215B_2"), "");
    EXPECT_EQ(TextOf("A0215B_2"), "科长");
}

TEST_F(PostNames, AnEmptyPickedPostNameIsNotTypedButATypedOneIsKept) {
    PickUnit(0, pickedUnit);
    EXPECT_TRUE(IsButton("A0215B_0"));
    // The post has no name and no code yet, so the name must come from the picker, as with other
    // code cells.
    EXPECT_FALSE(Type("A0215B_0", "处长"));

    // A different post is used, so that the first unit's button and code play no part.
    PickUnit(1, typedUnit);
    EXPECT_TRUE(Type("A0215B_1", "处长"));
    EXPECT_EQ(TextOf("A0215B_1"), "处长");
    // The typed name is stored in the set as well as on the sheet.
    EXPECT_EQ(Field("A02", 1, "A0215A"), "处长");
}

TEST_F(RegistrationRulesTest, ASortIdReachesEveryPostOfTheSameOrganisation) {
    form->NewPerson();
    Put("A0201_0", "某局", "001.001");
    Put("A0201_1", "某局", "001.001");
    // The one post with another organisation code. It stands between posts of the first
    // organisation, so the id has to be spread by code and not to neighbouring rows.
    Put("A0201_2", "他局", "001.002");
    Put("A0201_3", "某局", "001.001");
    // Typed in post 0 alone; posts 1 and 3 receive it because they share the code 001.001.
    ASSERT_TRUE(Type("A02SORTID_0", "7"));
    for (const int post : {0, 1, 3}) {
        SCOPED_TRACE(post);
        EXPECT_EQ(TextOf("A02SORTID_" + std::to_string(post)), "7");
        EXPECT_EQ(Field("A02", post, "SORTID"), "7");
    }
    EXPECT_EQ(TextOf("A02SORTID_2"), "");
    EXPECT_EQ(Field("A02", 2, "SORTID"), "");
}

struct DropCase {
    std::string cell;
    std::string shown;
    std::string code;
};

TEST_F(RegistrationRulesTest, DropDownPicksHoldTheirCodes) {
    form->OpenPerson(PersonIds(Database()).front());
    const std::vector<DropCase> cases = {
        {"A0104", "女", "2"},     {"A0104", "男", "1"},    {"A0837_0", "全日制", "1"},
        {"A0837_0", "在职", "2"}, {"A0201D_0", "是", "1"}, {"A0201D_0", "否", "0"},
    };
    for (const DropCase& drop : cases) {
        SCOPED_TRACE(drop.cell + " " + drop.shown);
        // The sheet shows the chosen text before the rules hear of it. The code x is a leftover
        // that has to be replaced, so an unchanged code cannot pass.
        Put(drop.cell, drop.shown, "x");
        const TcellPositioin place = Place(drop.cell);
        rules.OnDropCellSelected(place.col, place.row);
        EXPECT_EQ(CodeOf(drop.cell), drop.code);
    }
    EXPECT_FALSE(form->Saved());
}

// --- button cells ------------------------------------------------------------------------------

TEST_F(RegistrationRulesTest, TheTextButtonsWantTheSavedPerson) {
    form->NewPerson();
    Type("A0101", "吴十");
    for (const std::string_view button : {"btn_ZW", "btn_UJC", "btn_UNDKH"}) {
        SCOPED_TRACE(button);
        // Cleared for each button, so the comparison sees the message of this click alone.
        callbacks.messages.clear();
        Click(button);
        EXPECT_EQ(callbacks.messages,
                  (std::vector<TFormPrompt>{{"提示", "请先保存信息,再更新！"}}));
    }

    form->OpenPerson(PersonIds(Database()).front());
    ASSERT_TRUE(form->Saved());
    // Emptied first, so that the text expected below must come from the button.
    Put("JCQK", "");
    Click("btn_UJC");
    // This one message is left over from the last button of the loop; the click on a saved
    // person's form has added none.
    EXPECT_TRUE(callbacks.messages.size() == 1);
    const std::string rewards = form->A14().ComposeRewardsText();
    EXPECT_EQ(TextOf("JCQK"), rewards);
    EXPECT_EQ(Field("A01", 0, "JCQK"), rewards);
    EXPECT_FALSE(form->Saved());
}

TEST_F(RegistrationRulesTest, ThePostTitlesButtonComposesBothTitlesAgain) {
    std::string id;
    std::optional<edit::TPostTitles> titles;
    // Not every person has titles to compose. The search stops at the first who does, which keeps
    // that person's titles for the comparison; if none is found, the assertion below ends the test
    // before the empty value is used.
    for (const std::string& person : PersonIds(Database())) {
        titles = edit::ComposePostTitles(dtmSQL(), person);
        if (titles) {
            id = person;
            break;
        }
    }
    ASSERT_FALSE(id.empty());
    form->OpenPerson(id);
    // Texts written by hand that both have to be replaced, on the sheet and in the base record.
    Put("A0192", "手写的职务");
    Put("A0192A", "手写的职务全称");
    Click("btn_ZW");
    EXPECT_TRUE(callbacks.messages.empty());
    EXPECT_EQ(TextOf("A0192"), titles->shortTitle);
    EXPECT_EQ(TextOf("A0192A"), titles->fullTitle);
    EXPECT_EQ(Field("A01", 0, "A0192"), titles->shortTitle);
    EXPECT_EQ(Field("A01", 0, "A0192A"), titles->fullTitle);
}

struct RevealCase {
    // The hidden rows are the ones directly above this button's row.
    std::string button;
    int hiddenRows;
};

TEST_F(RegistrationRulesTest, ARevealButtonShowsOneHiddenRowPerClickAndThenNothing) {
    form->NewPerson();
    const std::vector<RevealCase> cases = {
        {"btn_A08", 5},  {"btn_A0196", 3},  {"btn_JCQK", 3},
        {"btn_PXQK", 3}, {"btn_NDKHJG", 4}, {"btn_JTCY", 6},
    };
    for (const RevealCase& reveal : cases) {
        SCOPED_TRACE(reveal.button);
        const int buttonRow = Place(reveal.button).row;
        // For btn_A08 with 5 hidden rows this is the fifth row above the button. Click 0 shows it,
        // click 1 the one below it, and so on down to the button.
        const int firstHidden = buttonRow - reveal.hiddenRows;
        for (int click = 0; click < reveal.hiddenRows; ++click) {
            Click(reveal.button);
            EXPECT_FALSE(Sheet().IsRowHidden(firstHidden + click));
            // After the first of 5 clicks 4 rows must still be hidden. Counting them catches a
            // click that reveals more than one row.
            EXPECT_EQ(HiddenRowsOf(firstHidden, buttonRow).size(),
                      static_cast<std::size_t>(reveal.hiddenRows - click - 1));
            EXPECT_EQ(CurrentPos(), (TCellPos{3, firstHidden + click}));
        }
        const TCellPos last = CurrentPos();
        // With nothing left to reveal, another click must leave the cursor where it was.
        Click(reveal.button);
        EXPECT_EQ(CurrentPos(), last);
        EXPECT_TRUE(HiddenRowsOf(firstHidden, buttonRow).empty());
    }
}

TEST_F(RegistrationRulesTest, ThePostsButtonShowsTheNextPostAsACivilServantPost) {
    form->NewPerson();
    const int second = Place("A0222_1").row;
    // The third post gets a category before it is shown, to prove further down that revealing a
    // post fills in the default but keeps a category already there.
    Put("A0222_2", "其他岗位", "02");
    Click("btn_A0192");
    // A post takes up several rows on the form, and one click has to show all of them.
    EXPECT_TRUE(HiddenRowsOf(second - 2, second + 2).empty());
    EXPECT_EQ(TextOf("A0222_1"), kCivilServantPost);
    EXPECT_EQ(CodeOf("A0222_1"), "01");
    // The cursor on the shown post's organisation, where its entry begins.
    EXPECT_EQ(CurrentPos(), (TCellPos{Place("A0201_1").col, Place("A0201_1").row}));
    // The post after it stays hidden until the next click.
    EXPECT_TRUE(Sheet().IsRowHidden(Place("A0222_2").row));

    Click("btn_A0192");
    EXPECT_FALSE(Sheet().IsRowHidden(Place("A0222_2").row));
    EXPECT_EQ(TextOf("A0222_2"), "其他岗位");
    EXPECT_EQ(CodeOf("A0222_2"), "02");
}

// --- menu, Delete and the photo ----------------------------------------------------------------

TEST_F(RegistrationRulesTest, TheMenuOffersClearingRowsOfMultiRowSetsAndThePhoto) {
    const std::vector<edit::TMenuItem> clearRow = {{1122, "清空本行数据(&Q)"}};
    const std::vector<edit::TMenuItem> clearPhoto = {{1125, "清空照片(&Q)"}};
    // One cell from each set that has several rows on the form. The cells tried further down, such
    // as the name, the resume and the buttons, have no row of their own to clear and get no menu.
    for (const std::string_view cell :
         {"A0801B_0", "A0601_0", "A6101_0", "A6001_0", "A0243_0", "A14Z304B_0", "A1131_0"}) {
        EXPECT_EQ(MenuOn(cell), clearRow) << cell;
    }
    EXPECT_EQ(MenuOn("photo"), clearPhoto);
    for (const std::string_view cell : {"A0101", "JL", "A3707A", "btn_A08", "JCQK"}) {
        EXPECT_TRUE(MenuOn(cell).empty()) << cell;
    }
}

TEST_F(RegistrationRulesTest, ClearingAPostRowEmptiesItsCellsAndFieldsAndKeepsTheButtons) {
    form->NewPerson();
    Put("A0243_0", "20200101");
    Put("A0201_0", "某局", "001.001");
    Put("A02SORTID_0", "3");
    Put("A0215B_0", "科长", "ZZZZ");
    const TcellPositioin name = Place("A0215B_0");
    // Made a button by hand so that the test can show that clearing removes the text and code but
    // not the button.
    Sheet().MakeButtonCell(name.col, name.row, "..");
    // Put writes to the sheet alone, so the fields are filled separately; otherwise their being
    // empty afterwards would prove nothing.
    SetField("A02", 0, "A0201A", "某局");
    SetField("A02", 0, "A0215A", "科长");
    SetField("A02", 0, "SORTID", "3");
    SetField("A02", 0, "A0243", "20200101");

    // The row to clear is taken from the cell the menu was opened on, and any cell of the post's
    // row will do.
    rules.OnMenuCommand(name.col, name.row, TRegistrationRules::kClearRowCommand);
    for (const std::string_view cell : {"A0243_0", "A0201_0", "A02SORTID_0", "A0215B_0"}) {
        EXPECT_EQ(TextOf(cell), "") << cell;
        EXPECT_EQ(CodeOf(cell), "") << cell;
    }
    for (const std::string_view field : {"A0243", "A0201", "A0201A", "A0215A", "SORTID"}) {
        EXPECT_EQ(Field("A02", 0, field), "") << field;
    }
    EXPECT_TRUE(IsButton("A0215B_0"));
    EXPECT_TRUE(IsButton("A0201_0"));
    // The row of the post below is another row: untouched.
    EXPECT_EQ(TextOf("A0222_0"), kCivilServantPost);
    EXPECT_FALSE(form->Saved());
}

TEST_F(RegistrationRulesTest, DeleteEmptiesTheCellItsCodeAndItsField) {
    form->OpenPerson(PersonIds(Database()).front());
    Put("A0117", "汉族", "01");
    // The cell and the field are filled separately, so that emptying both can be seen.
    SetField("A01", 0, "A0117", "01");
    MoveTo("A0117");
    EXPECT_EQ(Press(keys::kDelete), keys::kNone);
    EXPECT_EQ(TextOf("A0117"), "");
    EXPECT_EQ(CodeOf("A0117"), "");
    EXPECT_EQ(Field("A01", 0, "A0117"), "");
    EXPECT_FALSE(form->Saved());

    // The first party gone, the date of joining closes.
    Put("A0141A", "中共党员", "01");
    // Put does not tell the rules about the new party, so the date of joining is opened here
    // before a date is entered. Delete then has to empty that date as well as lock its cell.
    form->ApplyPartyRule();
    Put("A0144", "19900101");
    MoveTo("A0141A");
    Press(keys::kDelete);
    EXPECT_EQ(TextOf("A0144"), "");
    const TcellPositioin joined = Place("A0144");
    EXPECT_EQ(Sheet().GetCellInput(joined.col, joined.row), edit::kInputLocked);
}

// A person with a stored photo.
std::string PersonWithPhoto(TSQLiteDatabase& database) {
    const auto cursor = database.Query("select A0000 from A57 where length(A5701) > 0 limit 1");
    return cursor->Eof() ? std::string() : cursor->RawText(0);
}

TEST_F(RegistrationRulesTest, DeleteAndTheMenuClearThePhoto) {
    const std::string id = PersonWithPhoto(Database());
    ASSERT_FALSE(id.empty());
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "menu" : "Delete");
        // Opening the person again loads the stored photo. The first round cleared it in the form
        // without saving, so the second round still finds one to clear.
        form->OpenPerson(id);
        ASSERT_FALSE(Field("A57", 0, "A5701").empty());
        MoveTo("photo");
        if (byMenu) {
            const TcellPositioin photo = Place("photo");
            rules.OnMenuCommand(photo.col, photo.row, TRegistrationRules::kClearPhotoCommand);
        } else {
            EXPECT_EQ(Press(keys::kDelete), keys::kNone);
        }
        EXPECT_EQ(Field("A57", 0, "A5701"), "");
        EXPECT_TRUE(form->PhotoFile().empty());
        EXPECT_FALSE(form->Saved());
    }
}

TEST_F(RegistrationRulesTest, ADoubleClickEditsThePhotoOnlyOnThePhotoCell) {
    form->OpenPerson(PersonIds(Database()).front());
    MoveTo("A0101");
    // The mouse arguments are the same in each call of this test; it is the current cell that
    // decides whether the photo is edited.
    rules.OnMouseDClick(1, 1);
    EXPECT_TRUE(host.photoPersons.empty());

    MoveTo("photo");
    // The host is asked and reports no change, which must not make the form unsaved.
    host.photo = {TPhotoEdit::TKind::Unchanged, {}};
    rules.OnMouseDClick(1, 1);
    EXPECT_TRUE(form->Saved());

    host.photo = {TPhotoEdit::TKind::Replaced, std::string("\xFF\xD8\xFF\xE0jpeg", 8)};
    rules.OnMouseDClick(1, 1);
    EXPECT_EQ(Field("A57", 0, "A5701"), host.photo.jpegBytes);
    EXPECT_FALSE(form->Saved());

    // Enter on the photo edits it, then moves on.
    host.photo = {TPhotoEdit::TKind::Removed, {}};
    MoveTo("photo");
    Press(keys::kEnter);
    EXPECT_EQ(Field("A57", 0, "A5701"), "");
    EXPECT_EQ(Current(), "A0117");
    // Three requests: the unchanged, the replaced and the removed photo. The double click on the
    // name cell is not among them.
    EXPECT_EQ(host.photoPersons, std::vector<std::string>(3, form->PersonId()));
}

// --- the resume --------------------------------------------------------------------------------

TEST_F(RegistrationRulesTest, TheResumeIsLaidOutThroughTheHostAndEditedInItsEditor) {
    // The stored text runs its entries together. The layout puts each entry on a line of its own
    // with two blanks after the period, and the text in the database keeps its old form.
    const std::string stored = "1990.09--1995.07某大学学习1995.07--2000.01某局科员";
    // Written to the database directly, so that the resume is stored exactly as given and not as
    // the form would have saved it.
    test::InsertRow(Database(), "A01",
                    {{"A0000", "P3"},
                     {"A0101", "周九"},
                     {"A0104", "1"},
                     {"A0107", "19700101"},
                     {"A0184", "110101197001010019"},
                     {"JL", stored}});
    form->OpenPerson("P3");
    const std::string laidOut = "1990.09--1995.07  某大学学习\r\n1995.07--2000.01  某局科员\r\n";
    ASSERT_FALSE(host.fits.empty());
    EXPECT_EQ(host.fits.back().text, laidOut);
    EXPECT_TRUE(host.fits.back().hangingIndent);
    const TcellPositioin resume = Place("JL");
    // The cell shows what the host returned, brackets included, and takes the font size from the
    // same answer.
    EXPECT_EQ(Sheet().GetCellText(resume.col, resume.row), "[" + laidOut + "]");
    EXPECT_EQ(Sheet().GetCellFontSize(resume.col, resume.row), 10);
    // Showing the person stores nothing new.
    EXPECT_EQ(form->ResumeText(), stored);
    EXPECT_EQ(rules.ResumeIndent(), 36);
    EXPECT_TRUE(form->Saved());

    // Editing in the cell is refused because the separate editor takes over. It receives the
    // stored text and not the fitted one, which would otherwise bring the host's line breaks into
    // the resume.
    EXPECT_EQ(AskToEdit("JL"), 0);
    ASSERT_EQ(host.editorShown.size(), 1U);
    EXPECT_EQ(host.editorShown[0].text, stored);
    EXPECT_EQ(host.editorShown[0].fontSize, 10);
    EXPECT_EQ(host.editorShown[0].indent, 36);
    EXPECT_EQ(host.editorShown[0].range, Sheet().GetMergedRange(resume.col, resume.row));

    rules.ResumeEditorLeft("1985年参加工作\x01");
    EXPECT_FALSE(host.editorVisible);
    // The new text has no periods to line up, so it is fitted as plain text and the cell gets size
    // 12 instead of 10.
    EXPECT_FALSE(host.fits.back().hangingIndent);
    // The control character is removed on the way into the stored text, as it is from typed cells.
    EXPECT_EQ(form->ResumeText(), "1985年参加工作");
    EXPECT_EQ(Sheet().GetCellText(resume.col, resume.row), "[1985年参加工作]");
    EXPECT_EQ(Sheet().GetCellFontSize(resume.col, resume.row), 12);
    EXPECT_FALSE(form->Saved());

    ASSERT_TRUE(rules.Save());
    // Read back with a query, so the check covers what reached the database and not what the form
    // still holds.
    const auto row = Database().Query("select JL from A01 where A0000 = 'P3'");
    EXPECT_EQ(row->RawText(0), "1985年参加工作");
}

TEST_F(RegistrationRulesTest, TheFormatMenuRefillsTheEditorWithTheNormalisedResume) {
    form->OpenPerson(PersonIds(Database()).front());
    // Opens the editor for the first time; the formatting below shows it again, which makes two
    // entries in the host's record.
    AskToEdit("JL");
    rules.FormatResumeInEditor("1990.09--1995.07某大学学习");
    ASSERT_EQ(host.editorShown.size(), 2U);
    EXPECT_EQ(host.editorShown[1].text, "1990.09--1995.07  某大学学习\r\n");
    EXPECT_EQ(host.editorShown[1].fontSize, 10);
    EXPECT_TRUE(host.editorVisible);
    // Formatting alone makes the form unsaved, although the editor has not been left yet.
    EXPECT_FALSE(form->Saved());

    // Turning the wheel closes the editor.
    rules.MouseWheelTurned();
    EXPECT_FALSE(host.editorVisible);
}

} // namespace
} // namespace osmir
