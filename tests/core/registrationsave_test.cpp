// The set handlers on the shipped registration sheet template: a person typed into the sheet
// passes every handler in the form's save order, is stored, and comes back into a freshly
// loaded sheet with the empty row slots still hidden.
#include "base/apppaths.h"
#include "base/clock.h"
#include "base/processwide.h"
#include "edit/a01common.h"
#include "edit/a02common.h"
#include "edit/a06common.h"
#include "edit/a08common.h"
#include "edit/a11common.h"
#include "edit/a14common.h"
#include "edit/a29common.h"
#include "edit/a31common.h"
#include "edit/a37common.h"
#include "edit/a60common.h"
#include "edit/a61common.h"
#include "edit/cellindex.h"
#include "edit/sheet.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "sheethandlerfixture.h"
#include "support/documentrows.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace osmir {
namespace {

// The same key goes into the padded rows, the LoadPerson call and the row counts, so rows written
// under one value are looked up under that value again.
constexpr std::string_view kPerson = "P1";

// The row slots of the registration form.
const std::vector<std::pair<std::string_view, int>>& RowSlots() {
    // Built on the first call and shared afterwards. The codes are views of string literals, so
    // they outlive any caller. The A14 handler's set is keyed "A14Z3", here and in AssignSets
    // alike.
    static const std::vector<std::pair<std::string_view, int>> slots = {
        {"A01", 1},
        {"A37", 1},
        {"A29", 1},
        {"A31", 1},
        {"A06", edit::TA06Common::kRowSlots},
        {"A61", edit::TA61Common::kRowSlots},
        {"A60", edit::TA60Common::kRowSlots},
        {"A08", edit::TA08Common::kRowSlots},
        {"A02", edit::TA02Common::kRowSlots},
        {"A14Z3", edit::TA14Common::kRowSlots},
        {"A11", edit::TA11Common::kRowSlots},
    };
    return slots;
}

// The result of FindSet is dereferenced unchecked, so the code passed in must name a set the
// current document holds.
TCommonStru& DocumentSet(std::string_view code) {
    return *CurrentPsnStru().FindSet(code);
}

// Every set padded with rows of the person up to its slots, as the form prepares them.
void PadSets() {
    for (const auto& [code, slots] : RowSlots()) {
        TCommonStru& set = DocumentSet(code);
        // Only the shortfall is appended. A set that comes back from the database with one row and
        // has four slots gets three blank ones behind it, and a set already at its slot count gets
        // none, so loaded rows keep the first places.
        while (set.RowCount() < slots) {
            set.Append();
            set.FieldByName("A0000").SetValue(std::string(kPerson));
        }
        // Appending moves the set off its first row. Going back matters to the test, which writes
        // caption fields straight into the current row and means the row of slot 0.
        set.First();
    }
}

// One sheet loaded from the template, its index and the eleven handlers on it.
struct RegistrationSheet {
    // Loaded runs inside the initializer of index, so the template is already open when the index
    // is built from the sheet, and both are ready before any handler receives them.
    explicit RegistrationSheet(test::RecordedMessages& messages, TdtmSQL& dataModule)
        : index(Loaded(sheet)), a01(sheet, index, messages, dataModule),
          a37(sheet, index, messages), a29(sheet, index, messages), a06(sheet, index, messages),
          a61(sheet, index, messages), a60(sheet, index, messages), a31(sheet, index, messages),
          a08(sheet, index, messages), a02(sheet, index, messages), a14(sheet, index, messages),
          a11(sheet, index, messages) {
        // The handler is tied to the members themselves: the tests assign resumeText after
        // construction, and the handler still works with the new text.
        a01.BindResume(resumeText, resumeFontSize);
    }

    // Hands back the sheet it was given, which lets the template be opened within the initializer
    // list.
    static const edit::TSheet& Loaded(edit::TSheet& sheet) {
        sheet.OpenTemplate(AppPaths(test::BuiltProgramDir()).GridTemplateFile().string(), "");
        return sheet;
    }

    // Save and WriteToGrid both start here, so the handlers work on the document's sets as they
    // stand at that moment, after any padding or loading.
    void AssignSets() {
        a01.SetStru(DocumentSet("A01"));
        a37.SetStru(DocumentSet("A37"));
        a29.SetStru(DocumentSet("A29"));
        a06.SetStru(DocumentSet("A06"));
        a61.SetStru(DocumentSet("A61"));
        a60.SetStru(DocumentSet("A60"));
        a31.SetStru(DocumentSet("A31"));
        a08.SetStru(DocumentSet("A08"));
        a02.SetStru(DocumentSet("A02"));
        a14.SetStru(DocumentSet("A14Z3"));
        a11.SetStru(DocumentSet("A11"));
    }

    // The form's save order; the first refusal stops it.
    bool Save() {
        AssignSets();
        // The || chain stops at the first handler that returns false, and later ones are not
        // called. Nothing here undoes what earlier handlers have already saved into their sets.
        if (!a01.CheckBaseInfo() || !a01.CheckPartyInfo() || !a37.Save() || !a29.Save() ||
            !a06.Save() || !a61.Save() || !a60.Save() || !a31.Save() || !a08.Save() ||
            !a02.Save(nullptr) || !a14.Save() || !a11.Save()) {
            return false;
        }
        // A01 is checked first but saved last, so its own save runs only once every other handler
        // has accepted.
        a01.Save();
        return true;
    }

    void WriteToGrid() {
        AssignSets();
        // The list type is spelled out because the handlers are of different classes and their
        // pointers would not deduce to one common type.
        for (edit::TBaseCommon* handler : std::initializer_list<edit::TBaseCommon*>{
                 &a01, &a37, &a29, &a06, &a61, &a60, &a31, &a08, &a02, &a14, &a11}) {
            handler->WriteToGrid();
        }
    }

    // Writes both the shown text and the code behind it; leaving out the code stores an empty one.
    // ASSERT_TRUE needs a void function, and its failure leaves only Put, not the calling test.
    void Put(std::string_view name, std::string text, std::string code = {}) {
        const auto place = index.Find(name);
        ASSERT_TRUE(place.has_value()) << name;
        sheet.SetCellText(place->col, place->row, std::move(text));
        sheet.SetCellValue(place->col, place->row, std::move(code));
    }
    // An unknown name yields a marker text, so a comparison fails with a readable message instead
    // of dereferencing an empty optional.
    std::string TextOf(std::string_view name) const {
        const auto place = index.Find(name);
        return place ? sheet.GetCellDisplayText(place->col, place->row) : "(no cell)";
    }
    std::string CodeOf(std::string_view name) const {
        const auto place = index.Find(name);
        return place ? sheet.GetCellValue(place->col, place->row) : "(no cell)";
    }
    // An unknown name gives false, so a true result shows both that the cell exists and that its
    // row is hidden.
    bool RowOfHidden(std::string_view name) const {
        const auto place = index.Find(name);
        return place && sheet.IsRowHidden(place->row);
    }

    // Members are constructed in this order whatever the initializer list says: sheet before
    // index, and both, with the resume fields, before the handlers that use them.
    edit::TSheet sheet;
    edit::TCellIndex index;
    std::string resumeText;
    int resumeFontSize = 12;
    edit::TA01Common a01;
    edit::TA37Common a37;
    edit::TA29Common a29;
    edit::TA06Common a06;
    edit::TA61Common a61;
    edit::TA60Common a60;
    edit::TA31Common a31;
    edit::TA08Common a08;
    edit::TA02Common a02;
    edit::TA14Common a14;
    edit::TA11Common a11;
};

// Gives each test its own scratch database and message record, and pins today to a fixed date so
// that results do not depend on the day of the run. The destructor releases the date because Clock
// holds it statically, beyond the life of one test.
class RegistrationSave : public ::testing::Test {
public:
    RegistrationSave() : codeTables(AppPaths(test::BuiltProgramDir()).CodeTableFile()) {
        Clock::SetFixedToday(CivilDate{2024, 6, 14});
    }
    ~RegistrationSave() override { Clock::SetFixedToday(std::nullopt); }

protected:
    test::ScratchDatabase db;
    ProcessWide<TOpenCodeStru> codeTables;
    test::RecordedMessages messages;
};

// Clearing the form hides the index's rows again: exactly the rows the template hides.
TEST(RegistrationTemplateIndex, HiddenRowsAreTheTemplatesHiddenRows) {
    edit::TSheet sheet;
    sheet.OpenTemplate(AppPaths(test::BuiltProgramDir()).GridTemplateFile().string(), "");
    const edit::TCellIndex index(sheet);
    std::vector<int> hidden;
    // Rows count from 1 up to and including the row count. The list is collected in ascending
    // order, and the vector comparison below expects the index to keep that order too.
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        if (sheet.IsRowHidden(row)) {
            hidden.push_back(row);
        }
    }
    // Without this check two empty lists would compare equal and the test would pass on a template
    // with nothing hidden.
    ASSERT_FALSE(hidden.empty());
    EXPECT_EQ(index.HiddenRows(), hidden);
}

TEST_F(RegistrationSave, APersonTypedIntoTheTemplateIsStoredAndShownAgain) {
    PadSets();
    {
        RegistrationSheet form(messages, db.Module());
        form.Put("A0101", "张三");
        form.Put("A0104", "男", "1");
        form.Put("A0107", "19800101");
        form.Put("A0184", "110101198001011234");
        form.Put("A0127A", "健康");
        form.Put("A3708", "zhang@example.cn");
        form.Put("A0222_0", "公务员、参照管理人员岗位", "01");
        form.Put("A0215B_0", "科员", "1");
        form.Put("A0243_0", "20100101");
        form.Put("A0837_0", "全日制", "1");
        form.Put("A0801B_0", "大学本科", "21");
        form.Put("A6101_0", "2022");
        form.Put("A6103_0", "称职", "2");
        form.Put("A6003_0", "李四");
        form.Put("A6001_0", "父亲", "51");
        form.resumeText = "1998.09--2002.07  某大学学生";
        // The captions the form keeps as the cells change.
        DocumentSet("A02").FieldByName("A0215A").SetValue("科员");
        // Put changes only cells, so these caption fields are set on the document directly. They
        // land in the row of slot 0 because PadSets left each set on its first row.
        DocumentSet("A08").FieldByName("A0801A").SetValue("大学本科");
        ASSERT_TRUE(form.Save());
        EXPECT_TRUE(messages.shown.empty());
    }
    // Saving the form fills the document's sets; this second step stores them in the database.
    ASSERT_TRUE(db.Module().SavePerson());
    // The sets were padded to their full slot count, yet only the one filled row of each may be
    // stored. A06 got nothing but padding, so its count is 0.
    EXPECT_EQ(test::CountRows(db.Database(), "A02", kPerson), 1);
    EXPECT_EQ(test::CountRows(db.Database(), "A08", kPerson), 1);
    EXPECT_EQ(test::CountRows(db.Database(), "A60", kPerson), 1);
    EXPECT_EQ(test::CountRows(db.Database(), "A61", kPerson), 1);
    EXPECT_EQ(test::CountRows(db.Database(), "A06", kPerson), 0);

    // Emptying the document first makes sure that what the second sheet shows comes from the
    // database and not from values left in memory.
    test::ClearDocument(CurrentPsnStru());
    ASSERT_TRUE(db.Module().LoadPerson(kPerson));
    PadSets();
    RegistrationSheet form(messages, db.Module());
    // The resume text has to be in place before WriteToGrid, which puts it into the JL cell.
    form.resumeText = DocumentSet("A01").FieldByName("JL").GetValue();
    form.WriteToGrid();
    EXPECT_EQ(form.TextOf("A0101"), "张三");
    EXPECT_EQ(form.CodeOf("A0104"), "1");
    EXPECT_EQ(form.TextOf("A0127A"), "健康");
    EXPECT_EQ(form.TextOf("A3708"), "zhang@example.cn");
    EXPECT_EQ(form.TextOf("A0215B_0"), "科员");
    EXPECT_EQ(form.CodeOf("A0215B_0"), "1");
    EXPECT_EQ(form.CodeOf("A0222_0"), "01");
    EXPECT_EQ(form.TextOf("A0801B_0"), "大学本科");
    EXPECT_EQ(form.CodeOf("A0801B_0"), "21");
    EXPECT_EQ(form.TextOf("A6003_0"), "李四");
    // This cell was never typed into; its text appears only through saving and loading.
    EXPECT_EQ(form.TextOf("A0201D_0"), "否");
    EXPECT_EQ(form.TextOf("JL"), "1998.09--2002.07  某大学学生");
    EXPECT_EQ(form.TextOf("QRZXL"), "大学本科");
    // rfind with position 0 can match only at the start, so this tests a prefix: the text must
    // begin with the year 2022 typed into A6101_0, and whatever follows is left open.
    EXPECT_EQ(form.TextOf("NDKHJG").rfind("2022年考核", 0), 0U) << form.TextOf("NDKHJG");
    // Slot suffixes count from zero, so _1 is the second slot. Only slot 0 was filled in these
    // sets, or none at all for A11.
    for (const char* emptySlot : {"A0222_1", "A0837_1", "A6101_3", "A6003_1", "A1131_1"}) {
        EXPECT_TRUE(form.RowOfHidden(emptySlot)) << emptySlot;
    }
    EXPECT_FALSE(form.RowOfHidden("A0222_0"));

    // Saved again unchanged, the person's rows stay what they were.
    const std::string before = test::DumpDatabase(db.Database(), {"user_log"});
    ASSERT_TRUE(form.Save());
    ASSERT_TRUE(db.Module().SavePerson());
    // A duplicated row, a stored padding row or a changed value would alter the dump. Entries in
    // user_log are left out of the comparison.
    EXPECT_EQ(test::DumpDatabase(db.Database(), {"user_log"}), before);
}

} // namespace
} // namespace osmir
