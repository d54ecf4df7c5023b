// The registration form around a record dialog: the sheet as shown read into the sets without
// the save's rules (blank row slots dropped, the rest accepted), and the sets written back into
// the sheet afterwards, the form unsaved only when a set changed.
#include "edit/registrationsheet.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "registrationformfixture.h"
#include "sqlite/sqlitetable.h"

#include <gtest/gtest.h>

#include <string>

namespace osmir {
namespace {

using edit::TRegistrationSheet;

class RegistrationEditors : public test::RegistrationForm {
protected:
    // A stored person with at least `posts` posts.
    static std::string PersonWithPosts(int posts) {
        const auto cursor = Database().Query(
            "select A0000 from A02 group by A0000 having count(*) >= " + std::to_string(posts) +
            " order by A0000 limit 1");
        return cursor->Eof() ? std::string() : cursor->RawText(0);
    }
    static std::string RowCellName(std::string_view field, int row) {
        return std::string(field) + "_" + std::to_string(row);
    }
    static TCommonStru& Posts() { return TRegistrationSheet::SetByCode("A02"); }
    static std::string PostValue(int row, std::string_view field) {
        Posts().SetRowIndex(row);
        return Posts().FieldByName(field).GetValue();
    }
};

TEST_F(RegistrationEditors, DialogSeesTheSheetAndTheSheetWhatTheDialogChanged) {
    const std::string person = PersonWithPosts(2);
    ASSERT_FALSE(person.empty());
    form->OpenPerson(person);
    const int stored = static_cast<int>(
        Database().Query("select count(*) from A02 where A0000 = '" + person + "'")->Int64(0));
    // Typed into the sheet, not yet saved.
    form->SetCellTextByName("A0245_1", "新文号");

    form->ReadSheetForEditor();
    ASSERT_EQ(Posts().RowCount(), stored);
    EXPECT_EQ(PostValue(1, "A0245"), "新文号");
    for (int row = 0; row < Posts().RowCount(); ++row) {
        Posts().SetRowIndex(row);
        EXPECT_TRUE(Posts().IsRowUnchanged()) << row;
    }

    // What a dialog does: a post changed and saved.
    Posts().SetRowIndex(0);
    Posts().FieldByName("A0245").SetValue("对话框文号");
    Posts().PostRow();
    EXPECT_TRUE(form->ShowSetsAfterEditor());
    EXPECT_FALSE(form->Saved());
    EXPECT_EQ(form->GetCellTextByName("A0245_0"), "对话框文号");
    EXPECT_EQ(form->GetCellTextByName("A0245_1"), "新文号");
    // The row slots are there again for the save.
    EXPECT_EQ(Posts().RowCount(), edit::TA02Common::kRowSlots);
}

TEST_F(RegistrationEditors, UnchangedSetsLeaveTheFormSaved) {
    const std::string person = PersonWithPosts(1);
    ASSERT_FALSE(person.empty());
    form->OpenPerson(person);
    const std::string shown = form->GetCellTextByName("A0215B_0");
    form->ReadSheetForEditor();
    EXPECT_FALSE(form->ShowSetsAfterEditor());
    EXPECT_TRUE(form->Saved());
    EXPECT_EQ(form->GetCellTextByName("A0215B_0"), shown);
}

TEST_F(RegistrationEditors, BlankRowSlotsAreNoRows) {
    form->NewPerson();
    form->ReadSheetForEditor();
    // The first post's category is only the padding's default.
    EXPECT_EQ(Posts().RowCount(), 0);
    EXPECT_FALSE(form->ShowSetsAfterEditor());
    EXPECT_EQ(Posts().RowCount(), edit::TA02Common::kRowSlots);
    EXPECT_EQ(form->GetCellValueByName("A0222_0"), "01");
}

TEST_F(RegistrationEditors, WhatADialogLeftUnsavedIsNoChange) {
    const std::string person = PersonWithPosts(1);
    form->OpenPerson(person);
    const std::string category = form->GetCellTextByName("A0837_5");
    form->ReadSheetForEditor();
    TCommonStru& education = TRegistrationSheet::SetByCode("A08");
    const int rows = education.RowCount();
    // What the education dialog does before it shows a row: a flag set on a stored row, and a
    // new row of a category started; neither saved.
    if (rows > 0) {
        education.First();
        education.FieldByName("A0838").SetValue(education.FieldByName("A0838").GetValue() + "1");
    }
    education.Append();
    education.FieldByName("A0837").SetValue("1");
    EXPECT_FALSE(form->ShowSetsAfterEditor());
    EXPECT_TRUE(form->Saved());
    EXPECT_EQ(form->GetCellTextByName("A0837_5"), category);
    EXPECT_EQ(form->GetCellTextByName(RowCellName("A0837", rows)), "");
}

TEST_F(RegistrationEditors, SummaryWrittenByADialogShowsInItsCell) {
    form->OpenPerson(test::PersonIds(Database()).front());
    form->ReadSheetForEditor();
    TCommonStru& base = TRegistrationSheet::SetByCode("A01");
    base.First();
    base.FieldByName("QRZXL").SetValue("大学本科");
    base.FieldByName("QRZXLXX").SetValue("北京大学法学");
    EXPECT_TRUE(form->ShowSetsAfterEditor());
    EXPECT_EQ(form->GetCellTextByName("QRZXL"), "大学本科");
    EXPECT_EQ(form->GetCellTextByName("QRZXLXX"), "北京大学法学");
}

} // namespace
} // namespace osmir
