// The registration form's logic on the shipped template and a real program folder: opening a
// person and saving it, a new person's defaults, the questions before leaving or closing,
// moving through the person list, cancelling, and the check command over a database.
#include "base/clock.h"
#include "base/fileio.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "edit/cellindex.h"
#include "edit/posttitles.h"
#include "edit/registrationcallbacks.h"
#include "edit/registrationsheet.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "registrationformfixture.h"
#include "sqlite/sqlitetable.h"
#include "support/osmirctl.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace osmir {
namespace {

using edit::TFormAnswer;
using edit::TFormPrompt;
using edit::TRegistrationSheet;
using test::PersonIds;
using test::RegistrationForm;

// Drives the registration form through the fixture's `form` and checks the outcome from three
// sides: what the form says of itself, the prompts collected in `callbacks`, and the person's rows
// read back from the database. A test that expects a question puts the reply in
// `callbacks.answers` before the call that asks it. `RowsOf` is the common yardstick: a snapshot
// taken before an action and compared after it shows what a save stored or left alone. The last
// test plants faults straight into the same database and compares the check command's output and
// exit code with them.
const TFormPrompt kLeaveQuestion{"保存提示", "当前人员信息已经被修改，您是否保存？"};
const TFormPrompt kCancelQuestion{"提示", "您确定要取消修改么？"};
const TFormPrompt kSavedMessage{"提示", "保存成功！"};

using Row = std::map<std::string, std::string>;
// A person's rows of every table, each table's rows sorted.
using PersonRows = std::map<std::string, std::vector<Row>>;

// Takes the table names from `sqlite_master` instead of a fixed list, so a set added to the
// database is compared without touching the tests. A table in which the person has no rows gets no
// entry: an empty result means nothing at all is stored under that key, and indexing the result by
// such a table yields an empty vector.
PersonRows RowsOf(TSQLiteDatabase& database, const std::string& personId) {
    PersonRows rows;
    std::vector<std::string> tables;
    for (const auto cursor = database.Query("select name from sqlite_master where type = 'table'");
         !cursor->Eof(); cursor->MoveNext()) {
        tables.push_back(cursor->RawText(0));
    }
    for (const std::string& table : tables) {
        // The query below names the column A0000, and SQLite refuses a statement naming a column
        // the table lacks. A table that passes this filter must therefore have that column.
        if (table.size() < 3 || table[0] != 'A') {
            continue;
        }
        database.SetTextParam(":A0000", personId);
        std::vector<Row> tableRows;
        for (const auto cursor = database.Query("select * from " + table + " where A0000 = :A0000");
             !cursor->Eof(); cursor->MoveNext()) {
            Row row;
            for (int c = 0; c < cursor->ColumnCount(); ++c) {
                row[cursor->ColumnName(c)] = cursor->RawText(c);
            }
            tableRows.push_back(std::move(row));
        }
        if (!tableRows.empty()) {
            // The select has no "order by", so SQLite promises no row order. Sorting, by field
            // name and then value, lets two snapshots be compared with == even if a save rewrote
            // the rows in another order.
            std::sort(tableRows.begin(), tableRows.end());
            rows[table] = std::move(tableRows);
        }
    }
    return rows;
}

// Splits at each newline and sorts what it finds, so "b\na\n" gives {"a", "b"}. Text after the
// last newline is dropped, so the last line counts only if it is terminated too.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(RegistrationForm, CellsAreReachedByNameWhateverTheirAtSignsAndLetterCase) {
    const auto name = form->Index().Find("A0101");
    ASSERT_TRUE(name.has_value());
    form->SetCellTextByName("a0101", "吴十");
    EXPECT_EQ(form->GetCellTextByName("A@0101"), "吴十");
    // CurCol and CurRow hold the position of the latest lookup by name, so they are read straight
    // after it. The failed lookup below sets both to -1 instead of keeping the old position.
    EXPECT_EQ(form->CurCol(), name->col);
    EXPECT_EQ(form->CurRow(), name->row);
    EXPECT_EQ(form->GetCellTextByName("NOSUCHCELL"), "");
    EXPECT_EQ(form->CurCol(), -1);
    EXPECT_EQ(form->CurRow(), -1);

    // A cell named with "@" shows a caption only: no code reaches it under that name.
    form->SetCellValueByName("A0127A@", "1");
    EXPECT_EQ(form->GetCellValueByName("A0127A"), "");
    form->SetCellValueByName("A0104", "2");
    EXPECT_EQ(form->GetCellValueByName("A0104@"), "2");
}

// The rows of a set that had none, which the save stores for the one-row sets of the form:
// only the person key is set.
void ExpectOnlyPaddingRows(const std::string& table, const std::vector<Row>& rows,
                           const std::string& personId) {
    // A fatal assertion in a helper returns from the helper only; the calling test goes on. Here
    // it keeps `rows.front()` from being reached with no row.
    ASSERT_EQ(rows.size(), 1U) << table;
    EXPECT_TRUE(table == "A31" || table == "A57") << table;
    for (const auto& [field, value] : rows.front()) {
        EXPECT_EQ(value, field == "A0000" ? personId : "") << table << "." << field;
    }
}

// Opens and saves each person in turn without typing, then compares snapshots from before and
// after. The only difference allowed is a table that had no rows for the person and now holds one
// padding row; such a table is checked and taken out before the comparison.
TEST_F(RegistrationForm, AnUnchangedPersonIsStoredAsItWasLoaded) {
    for (const std::string& id : PersonIds(Database())) {
        SCOPED_TRACE(id);
        const PersonRows before = RowsOf(Database(), id);
        form->OpenPerson(id);
        EXPECT_EQ(form->StateText(), TRegistrationSheet::kModifyState);
        EXPECT_TRUE(form->Saved());
        ASSERT_TRUE(form->Save()) << (callbacks.errors.empty() ? "" : callbacks.errors.back().text);
        // The messages of the persons saved earlier in the loop are still in the list, so the
        // latest one is looked at.
        EXPECT_EQ(callbacks.messages.back(), kSavedMessage);
        PersonRows after = RowsOf(Database(), id);
        // The loop header does not advance the iterator: `erase` invalidates the erased one and
        // returns the next, so each branch moves on by itself. A table already present in `before`
        // stays in, and an extra padding row there would fail the comparison.
        for (auto stored = after.begin(); stored != after.end();) {
            if (!before.contains(stored->first)) {
                ExpectOnlyPaddingRows(stored->first, stored->second, id);
                stored = after.erase(stored);
            } else {
                ++stored;
            }
        }
        EXPECT_EQ(after, before);
    }
    EXPECT_TRUE(callbacks.errors.empty());
}

TEST_F(RegistrationForm, ANewPersonStoresTheDefaultsShownBeforeAnythingIsTyped) {
    form->NewPerson();
    EXPECT_EQ(form->StateText(), TRegistrationSheet::kAddState);
    EXPECT_FALSE(form->NavigationEnabled());
    EXPECT_EQ(form->PersonId().size(), 36U);
    EXPECT_EQ(form->GetCellTextByName("A0104"), "男");
    EXPECT_EQ(form->GetCellTextByName("A0160"), "综合管理类公务员");
    EXPECT_EQ(form->GetCellTextByName("A0127A"), "健康");
    EXPECT_EQ(form->StatusLine(), "当前人员：【】,当前状态：增加状态");
    // The ID number carries the birth date in its digits 7 to 14, here 19850315, so the two typed
    // fields agree with each other.
    form->SetCellTextByName("A0101", "赵六");
    form->SetCellTextByName("A0107", "19850315");
    form->SetCellTextByName("A0184", "110101198503150012");
    ASSERT_TRUE(form->Save()) << (callbacks.errors.empty() ? "" : callbacks.errors.back().text);

    // Copied on purpose: the map `RowsOf` returns is a temporary that ends with this statement,
    // and a reference into it would dangle.
    const std::vector<Row> stored = RowsOf(Database(), form->PersonId())["A01"];
    ASSERT_EQ(stored.size(), 1U);
    const Row& base = stored.front();
    EXPECT_EQ(base.at("A0101"), "赵六");
    // Coded fields are stored as the code, not the text shown: the cell says 男 and A0104 gets "1",
    // while A0104A keeps the text. A0127A, in contrast, is stored as the very text of its cell.
    EXPECT_EQ(base.at("A0104"), "1");
    EXPECT_EQ(base.at("A0160"), "1");
    EXPECT_EQ(base.at("A0163"), "1");
    EXPECT_EQ(base.at("A0127A"), "健康");
    EXPECT_EQ(base.at("A0104A"), "男");
    // Nothing here types XGSJ, so the value is filled in for the person. Expecting a literal works
    // only while that value does not follow the machine's date.
    EXPECT_EQ(base.at("XGSJ"), "20251231");
    // Saving does not move a new person to the modify state: only the name in the brackets
    // changes, from empty to the saved one.
    EXPECT_EQ(form->StatusLine(), "当前人员：【赵六】,当前状态：增加状态");
}

// Both posts are stored with A0222 "02". Opening the person turns the first row into "01" and
// leaves the second as it is, in the loaded set as well as in the cells.
TEST_F(RegistrationForm, TwoPostsFillTheFirstTwoSlotsAndTheFirstIsACivilServantPost) {
    test::InsertRow(Database(), "A01",
                    {{"A0000", "P2"}, {"A0101", "王五"}, {"A0104", "1"}, {"A0107", "19800101"}});
    test::InsertRow(
        Database(), "A02",
        {{"A0200", "P2-1"}, {"A0000", "P2"}, {"A0222", "02"}, {"A0215A", "科员"}, {"SORTID", "1"}});
    test::InsertRow(Database(), "A02",
                    {{"A0200", "P2-2"},
                     {"A0000", "P2"},
                     {"A0222", "02"},
                     {"A0215A", "副科长"},
                     {"SORTID", "2"}});
    form->OpenPerson("P2");

    TCommonStru& posts = *CurrentPsnStru().FindSet("A02");
    // Two posts are stored, yet the loaded set has 20 rows, one for each row slot of the sheet;
    // code walking this set must expect rows without a post.
    EXPECT_EQ(posts.RowCount(), 20);
    posts.First();
    EXPECT_EQ(posts.FieldByName("A0222").GetValue(), "01");
    EXPECT_EQ(form->GetCellValueByName("A0222_0"), "01");
    EXPECT_EQ(form->GetCellValueByName("A0222_1"), "02");
    // Compared as a set, so the test requires that both posts are shown but does not fix which of
    // the two slots each one takes.
    std::set<std::string> names = {form->GetCellTextByName("A0215B_0"),
                                   form->GetCellTextByName("A0215B_1")};
    EXPECT_EQ(names, (std::set<std::string>{"科员", "副科长"}));
    const edit::TSheet& sheet = form->Sheet();
    for (int slot = 0; slot < 20; ++slot) {
        const auto place = form->Index().Find("A0222_" + std::to_string(slot));
        ASSERT_TRUE(place.has_value()) << slot;
        // Slots 0 and 1 hold the posts and must be visible; slots 2 to 19 are empty and must be
        // hidden.
        EXPECT_EQ(sheet.IsRowHidden(place->row), slot >= 2) << slot;
    }
}

// A stored person whom the tests open and rename in the sheet.
class LeavingAChangedPerson : public RegistrationForm {
protected:
    // GoogleTest runs `SetUp` only after construction, so the base fixture must have the database
    // ready by the end of its own constructor. `front()` also needs at least one person in it.
    LeavingAChangedPerson() : id(PersonIds(Database()).front()) {}
    std::string StoredName() { return RowsOf(Database(), id)["A01"].front().at("A0101"); }

    std::string id;
};

// What one answer must lead to: `leaves` is the value the confirm call returns, `stored` whether
// the new name has reached the database. The two are separate because a Yes saves and still
// returns false, so the form stays.
struct LeaveCase {
    TFormAnswer answer;
    bool leaves;
    bool stored;
};

// Runs the three answers through ConfirmLeave and then ConfirmClose, six rounds in all. Each round
// renames the person, gives one answer and checks the return value, the question asked, the stored
// name and the saved flag.
TEST_F(LeavingAChangedPerson, AnswersDecideWhetherTheFormSavesLeavesOrStays) {
    const std::string original = StoredName();
    const std::vector<LeaveCase> cases = {
        {TFormAnswer::Cancel, false, false},
        {TFormAnswer::No, true, false},
        {TFormAnswer::Yes, false, true},
    };
    for (const bool closing : {false, true}) {
        for (const LeaveCase& leave : cases) {
            SCOPED_TRACE(std::string(closing ? "closing" : "leaving") + ", answer " +
                         std::to_string(static_cast<int>(leave.answer)));
            form->OpenPerson(id);
            form->SetCellTextByName("A0101", "改名");
            form->MarkChanged();
            // Emptied in each round so that the comparison below proves exactly one question was
            // asked in this round.
            callbacks.questions.clear();
            callbacks.answers = {leave.answer};
            const bool left = closing ? form->ConfirmClose() : form->ConfirmLeave();
            EXPECT_EQ(left, leave.leaves);
            EXPECT_EQ(callbacks.questions, std::vector<TFormPrompt>{kLeaveQuestion});
            EXPECT_EQ(StoredName(), leave.stored ? "改名" : original);
            // Yes gives true both ways, because the save went through; Cancel gives false both
            // ways. No differs: leaving drops the change and counts as saved, while closing lets
            // the form go with the flag still false.
            EXPECT_EQ(form->Saved(), leave.stored || (leave.leaves && !closing));
            // Only a Yes has changed the database, so only then is the old name saved back.
            // Without that, the Cancel round of the closing pass would find 改名 stored instead of
            // `original`.
            form->SetCellTextByName("A0101", original);
            if (leave.stored) {
                ASSERT_TRUE(form->Save());
            }
        }
    }
    // Saved, or without a name, the form is left without a question.
    callbacks.questions.clear();
    form->OpenPerson(id);
    EXPECT_TRUE(form->ConfirmLeave());
    // A name of one blank counts as no name, so the form asks nothing even though it is marked as
    // changed.
    form->SetCellTextByName("A0101", " ");
    form->MarkChanged();
    EXPECT_TRUE(form->ConfirmLeave());
    EXPECT_TRUE(form->ConfirmClose());
    EXPECT_TRUE(callbacks.questions.empty());
}

// Walks a list of three persons past both ends, saves a person from its middle, then adds a
// fourth. Taking `begin() + 3` requires at least three persons in the database.
TEST_F(RegistrationForm, NavigationStopsAtTheListsEndsAndASavedNewPersonJoinsTheList) {
    const std::vector<std::string> ids = PersonIds(Database());
    const std::vector<std::string> listed(ids.begin(), ids.begin() + 3);
    form->SetPersonList(listed, 0);
    form->OpenPerson(listed[0]);
    EXPECT_FALSE(form->PreviousPerson());
    EXPECT_EQ(form->PersonId(), listed[0]);
    EXPECT_TRUE(form->NextPerson());
    EXPECT_TRUE(form->NextPerson());
    EXPECT_EQ(form->PersonId(), listed[2]);
    // A step past the end returns false and leaves the open person and the index as they were;
    // callers can use the result to tell whether another person was loaded.
    EXPECT_FALSE(form->NextPerson());
    EXPECT_EQ(form->PersonId(), listed[2]);
    EXPECT_EQ(form->PersonIndex(), 2);
    EXPECT_TRUE(form->PreviousPerson());
    EXPECT_EQ(form->PersonId(), listed[1]);
    // A listed person saved keeps its place.
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(form->PersonList(), listed);
    EXPECT_EQ(form->PersonIndex(), 1);

    ASSERT_TRUE(form->AddPerson());
    form->SetCellTextByName("A0101", "钱七");
    form->SetCellTextByName("A0107", "19900101");
    form->SetCellTextByName("A0184", "110101199001010013");
    ASSERT_TRUE(form->Save());
    // The first save of the added person appends its key: the list grows from 3 to 4 and the index
    // moves to 3, the new last place.
    ASSERT_EQ(form->PersonList().size(), 4U);
    EXPECT_EQ(form->PersonList().back(), form->PersonId());
    EXPECT_EQ(form->PersonIndex(), 3);
    // Joining the list does not switch navigation on. PreviousPerson refuses here although three
    // persons stand before index 3.
    EXPECT_FALSE(form->NavigationEnabled());
    EXPECT_FALSE(form->PreviousPerson());
    EXPECT_EQ(form->PersonIndex(), 3);
    EXPECT_TRUE(callbacks.questions.empty());
}

// With one entry, index 0 is both the first and the last place, so both directions must refuse and
// keep the person open.
TEST_F(RegistrationForm, ASinglePersonListMovesNowhere) {
    const std::string id = PersonIds(Database()).front();
    form->SetPersonList({id}, 0);
    form->OpenPerson(id);
    EXPECT_FALSE(form->NextPerson());
    EXPECT_FALSE(form->PreviousPerson());
    EXPECT_EQ(form->PersonId(), id);
    EXPECT_EQ(form->PersonIndex(), 0);
}

TEST_F(RegistrationForm, CancellingAChangedPersonShowsWhatIsStored) {
    const std::string id = PersonIds(Database()).front();
    form->OpenPerson(id);
    // Read before typing, so the later comparison is with the text the form showed for the stored
    // person.
    const std::string stored = form->GetCellTextByName("A0101");
    form->SetCellTextByName("A0101", "改名");
    form->MarkChanged();
    callbacks.answers = {TFormAnswer::Yes};
    ASSERT_TRUE(form->CancelChanges());
    EXPECT_EQ(form->GetCellTextByName("A0101"), stored);
    EXPECT_EQ(form->PersonId(), id);
    EXPECT_EQ(form->StateText(), TRegistrationSheet::kModifyState);
    EXPECT_TRUE(form->Saved());
    EXPECT_FALSE(form->AddButtonVisible());
}

TEST_F(RegistrationForm, CancellingInTheAddStateStartsAFreshPerson) {
    form->NewPerson();
    // The key is kept because cancelling replaces it. It later proves that the fresh person has
    // another key and that nothing was ever stored under this one.
    const std::string typed = form->PersonId();
    form->SetCellTextByName("A0101", "孙八");
    form->MarkChanged();
    callbacks.answers = {TFormAnswer::Yes};
    ASSERT_TRUE(form->CancelChanges());
    EXPECT_EQ(callbacks.questions, std::vector<TFormPrompt>{kCancelQuestion});
    EXPECT_EQ(form->StateText(), TRegistrationSheet::kAddState);
    EXPECT_TRUE(form->AddButtonVisible());
    EXPECT_NE(form->PersonId(), typed);
    EXPECT_EQ(form->GetCellTextByName("A0101"), "");
    EXPECT_EQ(form->GetCellTextByName("A0127A"), "健康");
    EXPECT_TRUE(RowsOf(Database(), typed).empty());

    // No keeps what was typed.
    form->SetCellTextByName("A0101", "孙八");
    callbacks.answers = {TFormAnswer::No};
    EXPECT_FALSE(form->CancelChanges());
    EXPECT_EQ(form->GetCellTextByName("A0101"), "孙八");
}

TEST_F(RegistrationForm, ThePhotoIsShownFromItsFileAndTheFileGoesWithTheForm) {
    const std::vector<std::string> ids = PersonIds(Database());
    std::optional<std::string> withPhoto;
    std::optional<std::string> without;
    for (const std::string& id : ids) {
        // Sorts persons into those with and without a photo; a missing A57 row and an empty A5701
        // both count as without. Later persons overwrite earlier ones, so the last of each kind is
        // used.
        const auto photos = RowsOf(Database(), id)["A57"];
        (photos.empty() || photos.front().at("A5701").empty() ? without : withPhoto) = id;
    }
    ASSERT_TRUE(withPhoto && without);
    const auto photoCell = form->Index().Find("photo");
    ASSERT_TRUE(photoCell.has_value());

    form->OpenPerson(*withPhoto);
    // The photo passes from A5701 to a file named after the person's key, and the sheet shows that
    // file. The checks below follow it along this path: the file's bytes equal the stored field,
    // and the sheet's image points at the file.
    const std::filesystem::path file = folder.Dir() / "Img" / (*withPhoto + ".jpg");
    EXPECT_EQ(form->PhotoFile(), file);
    EXPECT_EQ(ReadWholeFile(file), RowsOf(Database(), *withPhoto)["A57"].front().at("A5701"));
    EXPECT_EQ(form->Sheet().GetCellImage(photoCell->col, photoCell->row).style, edit::kImagePhoto);
    EXPECT_EQ(form->Sheet().ImageFile(form->PhotoImage()), file.string());

    form->OpenPerson(*without);
    // Opening another person removes the previous person's file, so the folder does not collect
    // photos as the user moves on.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(form->Sheet().GetCellImage(photoCell->col, photoCell->row).style,
              edit::kImageDefaultPicture);

    form->OpenPerson(*withPhoto);
    // Removing a photo deletes the file at once and marks the form unsaved, but the database
    // follows only with the save. The A57 row itself remains; its A5701 becomes empty.
    form->PhotoRemoved();
    EXPECT_FALSE(form->Saved());
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(RowsOf(Database(), *withPhoto)["A57"].front().at("A5701"), "");

    // Replacing writes the file at once and the save then stores its bytes. The blank after \xD8
    // matters: a hex escape takes in every hex digit that follows it.
    form->PhotoReplaced("\xFF\xD8 new photo \xFF\xD9");
    EXPECT_EQ(ReadWholeFile(file), "\xFF\xD8 new photo \xFF\xD9");
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(RowsOf(Database(), *withPhoto)["A57"].front().at("A5701"),
              "\xFF\xD8 new photo \xFF\xD9");
    // The form has just been saved, so closing needs no answer; it is also the step that deletes
    // the last photo file.
    EXPECT_TRUE(form->ConfirmClose());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(RegistrationForm, TheJoiningDateIsEditableOnlyForTheCommunistParties) {
    const auto date = form->Index().Find("A0144");
    const auto party = form->Index().Find("A0141A");
    ASSERT_TRUE(date && party);
    edit::TSheet& sheet = form->Sheet();
    for (const auto& [code, editable] : std::vector<std::pair<std::string, bool>>{
             {"01", true}, {"02", true}, {"03", false}, {"", false}}) {
        SCOPED_TRACE(code);
        sheet.SetCellValue(party->col, party->row, code);
        // Typed again in each round, because a round with a locked cell empties it. Without this,
        // the clearing for "" would not be tested, as code "03" has already emptied the cell.
        sheet.SetCellText(date->col, date->row, "199001");
        form->ApplyPartyRule();
        EXPECT_EQ(sheet.GetCellInput(date->col, date->row),
                  editable ? edit::kInputEditable : edit::kInputLocked);
        EXPECT_EQ(sheet.GetCellText(date->col, date->row), editable ? "199001" : "");
        EXPECT_EQ(sheet.ColorOf(sheet.GetCellBackColor(date->col, date->row)),
                  editable ? edit::Rgb(255, 255, 255) : edit::Rgb(238, 238, 238));
    }
}

// The address has no at sign, so the save is refused by a check. Exactly one error may appear, the
// cursor must land on the cell to correct, and the rows must equal the snapshot.
TEST_F(RegistrationForm, ARefusedSaveStoresNothingAndPutsTheCursorOnTheCell) {
    const std::string id = PersonIds(Database()).front();
    const PersonRows before = RowsOf(Database(), id);
    form->OpenPerson(id);
    form->SetCellTextByName("A3708", "nobody.example.org");
    EXPECT_FALSE(form->Save());
    EXPECT_EQ(callbacks.errors, (std::vector<TFormPrompt>{{"提示", "邮箱输入错误！"}}));
    const edit::TSheet& sheet = form->Sheet();
    EXPECT_EQ(sheet.GetCellName(sheet.GetCurrentCol(), sheet.GetCurrentRow()), "A3708");
    EXPECT_EQ(RowsOf(Database(), id), before);
    EXPECT_TRUE(callbacks.messages.empty());
}

TEST_F(RegistrationForm, AFailingStoreIsShownAndLeavesThePersonUnsaved) {
    const std::string id = PersonIds(Database()).front();
    const PersonRows before = RowsOf(Database(), id);
    form->OpenPerson(id);
    // Fourteen characters at two bytes each make the 28 bytes; ten such characters would just fill
    // the 20 allowed.
    form->SetCellTextByName("A0101", "欧阳十一个字的很长很长的名字"); // 28 bytes, 20 allowed
    form->MarkChanged();
    EXPECT_FALSE(form->Save());
    ASSERT_EQ(callbacks.errors.size(), 1U);
    EXPECT_EQ(callbacks.errors.front().caption, "提示");
    // The error has to name the field by its caption, 姓名, so that the user can find the cell.
    EXPECT_NE(callbacks.errors.front().text.find("姓名"), std::string::npos)
        << callbacks.errors.front().text;
    EXPECT_TRUE(callbacks.messages.empty());
    EXPECT_FALSE(form->Saved());
    EXPECT_EQ(RowsOf(Database(), id), before);
}

// A stored person whose posts give post titles, opened with both title cells emptied, so that
// the save composes the titles and stores them.
class SavingThePostTitles : public RegistrationForm {
protected:
    // Looks for the first person whose stored posts give titles and keeps those titles as the
    // expected result, composed before the form is opened. GoogleTest's fatal assertions cannot be
    // used in a constructor, so `id` stays empty when no one qualifies and each test asserts on it
    // first.
    SavingThePostTitles() {
        for (const std::string& person : PersonIds(Database())) {
            if (const auto composed = edit::ComposePostTitles(dtmSQL(), person)) {
                id = person;
                titles = *composed;
                break;
            }
        }
        form->OpenPerson(id);
        form->SetCellTextByName("A0192", "");
        form->SetCellTextByName("A0192A", "");
        form->MarkChanged();
    }
    // `at` throws for a field A01 does not have, so a mistyped field name cannot pass as an empty
    // value.
    std::string StoredBase(const std::string& field) {
        return RowsOf(Database(), id)["A01"].front().at(field);
    }

    std::string id;
    edit::TPostTitles titles;
};

TEST_F(SavingThePostTitles, TheTitlesAreStoredWithThePersonAndShownOnceSaved) {
    ASSERT_FALSE(id.empty()) << "no synthetic person has titled posts";
    ASSERT_FALSE(titles.fullTitle.empty());
    form->SetCellTextByName("A0101", "钱七");
    ASSERT_TRUE(form->Save()) << (callbacks.errors.empty() ? "" : callbacks.errors.back().text);
    EXPECT_EQ(StoredBase("A0101"), "钱七");
    EXPECT_EQ(StoredBase("A0192"), titles.shortTitle);
    EXPECT_EQ(StoredBase("A0192A"), titles.fullTitle);
    EXPECT_EQ(form->GetCellTextByName("A0192"), titles.shortTitle);
    EXPECT_EQ(form->GetCellTextByName("A0192A"), titles.fullTitle);
}

// The titles go in the save's transaction: when storing them fails, the person's rows stay as
// they were, the failure is shown and the cells stay empty.
TEST_F(SavingThePostTitles, AFailingTitleTakesTheWholeSaveBack) {
    ASSERT_FALSE(id.empty()) << "no synthetic person has titled posts";
    const PersonRows before = RowsOf(Database(), id);
    // The trigger fires only for an update that sets A0192A, so it hits the storing of the full
    // title. In SQLite, raise(abort) undoes just the failing statement and leaves the transaction
    // open; the unchanged rows below therefore show that the save takes back its other writes
    // itself.
    Database().Execute("create trigger keep_titles before update of A0192A on A01 "
                       "begin select raise(abort, 'titles are kept'); end");
    form->SetCellTextByName("A0101", "钱七");
    EXPECT_FALSE(form->Save());
    ASSERT_EQ(callbacks.errors.size(), 1U);
    EXPECT_NE(callbacks.errors.front().text.find("titles are kept"), std::string::npos)
        << callbacks.errors.front().text;
    EXPECT_TRUE(callbacks.messages.empty());
    EXPECT_FALSE(form->Saved());
    EXPECT_EQ(RowsOf(Database(), id), before);
    EXPECT_EQ(form->GetCellTextByName("A0192"), "");
    EXPECT_EQ(form->GetCellTextByName("A0192A"), "");
}

// The cell shows the resume laid out one period a line; the record keeps it as it was stored.
TEST_F(RegistrationForm, TheResumeCellShowsTheLayoutWhileTheStoredTextStays) {
    // Two periods run together without a break. The layout starts a new line at the second period
    // and puts two blanks between the dates and the text of each.
    const std::string typed = "1990.09--1995.07某大学学习1995.07--2000.01某局科员";
    test::InsertRow(Database(), "A01",
                    {{"A0000", "P3"},
                     {"A0101", "周九"},
                     {"A0104", "1"},
                     {"A0107", "19700101"},
                     {"A0184", "110101197001010019"},
                     {"JL", typed}});
    form->OpenPerson("P3");
    const auto place = form->Index().Find("JL");
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(form->Sheet().GetCellText(place->col, place->row),
              "1990.09--1995.07  某大学学习\n1995.07--2000.01  某局科员");
    EXPECT_TRUE(form->Sheet().IsCellTextLaidOut(place->col, place->row));
    EXPECT_EQ(form->Sheet().GetCellFontSize(place->col, place->row), 12);
    // ResumeText returns the record's text, not the cell's. Saving the cell's text instead would
    // write the added blanks and line break into JL.
    EXPECT_EQ(form->ResumeText(), typed);
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(RowsOf(Database(), "P3")["A01"].front().at("JL"), typed);

    // A new person starts without the resume of the one before.
    form->NewPerson();
    EXPECT_EQ(form->ResumeText(), "");
    EXPECT_EQ(form->Sheet().GetCellText(place->col, place->row), "");
}

// The check command on the synthetic database, then with faults planted into some persons.
TEST_F(RegistrationForm, CheckReportsExactlyThePersonsARuleRefuses) {
    const std::string header = "A0000\t姓名\t单元格\t提示\n";
    test::RunResult result = test::RunOsmirctl("check", folder.Dir());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The header line is printed even when nobody is refused; exit code 0 goes with an output of
    // just that line.
    EXPECT_EQ(result.output, header);

    const std::vector<std::string> ids = PersonIds(Database());
    const auto name = [](const std::string& id) {
        return RowsOf(Database(), id)["A01"].front().at("A0101");
    };
    const auto plant = [](const std::string& sql, const std::string& id) {
        Database().SetTextParam(":A0000", id);
        Database().Execute(sql);
    };
    plant("update A01 set A0107 = '17991231' where A0000 = :A0000", ids[0]);
    plant("update A37 set A3708 = 'nobody.example.org' where A0000 = :A0000", ids[1]);
    // The one parameter is taken by the person whose ID number is copied, so the receiving
    // person's key goes into the statement's text. Both persons then hold the same number, and
    // both are expected in the report.
    Database().SetTextParam(":A0000", ids[2]);
    Database().Execute("update A01 set A0184 = (select A0184 from A01 where A0000 = :A0000) "
                       "where A0000 = '" +
                       ids[3] + "'");
    plant("update A02 set A0215A = '', A0215B = '' where A0000 = :A0000", ids[4]);
    plant("update A01 set A0141A = '', A0141B = '01' where A0000 = :A0000", ids[5]);
    // The map iterates in key order, and the full output is compared with it unsorted, so the
    // command must report persons in the order of A0000. Six persons get a fault; ids[6] is left
    // without one for the last checks, so at least seven are needed.
    std::map<std::string, std::string> expected = {
        {ids[0], "A0107\t出生年月格式不正确！"},
        {ids[1], "A3708\t邮箱输入错误！"},
        {ids[2], "A0184\t身份证号存在重复！"},
        {ids[3], "A0184\t身份证号存在重复！"},
        {ids[4], "A0215B_0\t职务名称不能为空！"},
        {ids[5], "A0141B\t中共党员和预备党员只能填写在第一党派！"},
    };
    std::string lines = header;
    for (const auto& [id, refusal] : expected) {
        lines.append(id).append("\t").append(name(id)).append("\t").append(refusal).append("\n");
    }
    result = test::RunOsmirctl("check", folder.Dir());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, lines);

    // An organisation's persons, as the person list lists them.
    const test::RunResult listed =
        test::RunOsmirctlResults("list --org 001.001 --include-sub", folder.Dir());
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    std::string inOrganisation = header;
    for (const auto& [id, refusal] : expected) {
        // The newline before and the tab after make the key match as a whole first column, not as
        // part of a longer key or another field.
        if (listed.output.find("\n" + id + "\t") != std::string::npos) {
            inOrganisation.append(id).append("\t").append(name(id)).append("\t").append(refusal);
            inOrganisation.append("\n");
        }
    }
    // At least one planted person must belong to the organisation; otherwise the comparison below
    // would cover the header alone.
    ASSERT_NE(inOrganisation, header);
    result = test::RunOsmirctl("check --org 001.001 --include-sub", folder.Dir());
    EXPECT_EQ(result.exitCode, 1);
    // In the list's order.
    EXPECT_EQ(SortedLines(result.output), SortedLines(inOrganisation));

    result = test::RunOsmirctl("check --person " + ids[1], folder.Dir());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              header + ids[1] + "\t" + name(ids[1]) + "\t" + expected[ids[1]] + "\n");
    result = test::RunOsmirctl("check --person " + ids[6], folder.Dir());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, header);

    result = test::RunOsmirctl("check --person nobody", folder.Dir());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("no person has the key nobody"), std::string::npos)
        << result.output;
    result = test::RunOsmirctl("check --org 001 --person " + ids[1], folder.Dir());
    EXPECT_NE(result.exitCode, 0);
}

} // namespace
} // namespace osmir
