// The professional qualifications entry's decisions: the list's lines, the pending new row that
// adding makes, the checks of a save, what saving and deleting do to the rows, and the latest
// qualification.
#include "edit/qualificationentry.h"
#include "support/pickerfields.h"
#include "support/summarydocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace osmir::edit {
namespace {

using test::SummaryDocument;

// The tests, the bound boxes and the entry must all reach the same rows, so each of them goes
// through this accessor and no row data is kept in the tests.
TCommonStru& Qualifications() {
    return SummaryDocument::Set(kQualificationsSet);
}

// The qualification fields shown in recording edits, as the dialog's boxes show them.
class BoundBoxes {
public:
    // SetControl is given the address of a map element. A std::map does not move its elements when
    // more are added, so the addresses handed out early in the loop stay valid; a vector that
    // grows would break them.
    BoundBoxes() {
        for (const char* field : {"A0601", "A0602", "A0604", "A0607", "A0611"}) {
            Qualifications().FieldByName(field).SetControl(&edits_[field]);
        }
    }
    // The fields point at the edits of this very object. A copy would own edits that no field
    // shows, and its destructor would unhook the fields from the first one.
    BoundBoxes(const BoundBoxes&) = delete;
    BoundBoxes& operator=(const BoundBoxes&) = delete;
    // Unhooks the fields while the edits still exist, since the fields live on in the shared set
    // and would otherwise keep pointers to destroyed edits.
    ~BoundBoxes() {
        for (auto& [field, edit] : edits_) {
            Qualifications().FieldByName(field).SetControl(nullptr);
        }
    }
    // Uses at(), so a field outside the five bound ones throws instead of quietly adding an edit
    // that no field is connected to.
    void Type(const std::string& field, const std::string& text) { edits_.at(field).SetText(text); }

private:
    std::map<std::string, test::RecordingEdit> edits_;
};

TEST(LatestQualification, TheNameObtainedLast) {
    SummaryDocument person;
    EXPECT_EQ(LatestQualification(Qualifications()), "");
    SummaryDocument::AddRow(kQualificationsSet, {{"A0602", "助理工程师"}, {"A0604", "20050101"}});
    // The latest date stands in the middle row, so neither taking the first row nor the last one
    // added gives the expected name.
    SummaryDocument::AddRow(kQualificationsSet, {{"A0602", "高级工程师"}, {"A0604", "20150101"}});
    SummaryDocument::AddRow(kQualificationsSet, {{"A0602", "工程师"}, {"A0604", "20100101"}});
    EXPECT_EQ(LatestQualification(Qualifications()), "高级工程师");
    // A scan that stayed on the last row would leave index 2 here.
    EXPECT_EQ(Qualifications().RowIndex(), 0);
}

TEST(QualificationEntry, TheChecksOfASave) {
    // The second case is wrong in both boxes and expects the qualification's message, which fixes
    // the order of the checks and makes blanks count as empty. A date may be missing or stop at
    // the month, but a bare year, month 13 and 20991231 are refused.
    const struct {
        const char* qualification;
        const char* obtained;
        const char* message; // empty: accepted
        const char* control;
    } cases[] = {
        {"", "", "专业技术资格不能为空！", "btn_A0601"},
        {"  ", "20991231", "专业技术资格不能为空！", "btn_A0601"},
        {"工程师", "20991231", "获得资格日期输入不正确！", "btn_A0604"},
        {"工程师", "2008", "获得资格日期输入不正确！", "btn_A0604"},
        {"工程师", "20081301", "获得资格日期输入不正确！", "btn_A0604"},
        {"工程师", "20080101", "", ""},
        {"工程师", "200801", "", ""},
        {"工程师", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.qualification) + "|" + c.obtained);
        const auto refusal = TQualificationEntry::Check(c.qualification, c.obtained);
        if (std::string(c.message).empty()) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->control, c.control);
    }
}

TEST(QualificationEntry, AnEmptySetListsOnePendingRow) {
    SummaryDocument person;
    TQualificationEntry entry(Qualifications(), std::string(test::kSummaryPersonId));
    const std::vector<TQualificationLine> lines = entry.LoadList();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], TQualificationLine{});
    EXPECT_TRUE(entry.NewRowPending());
    EXPECT_EQ(entry.Add(), TQualificationEntry::AddResult::Refused);
    EXPECT_EQ(entry.Delete(), TQualificationEntry::DeleteResult::BoxesEmptied);
    // Neither the refused Add nor the Delete changes the number of rows: the pending row stays,
    // and it already carries the person's key.
    EXPECT_EQ(Qualifications().RowCount(), 1);
    EXPECT_EQ(SummaryDocument::Column(kQualificationsSet, kPersonKey)[0], test::kSummaryPersonId);
}

TEST(QualificationEntry, SavingReadsTheBoxesAndDeletingIsForGood) {
    SummaryDocument person;
    SummaryDocument::AddRow(kQualificationsSet, {{"A0601", "1"},
                                                 {"A0602", "工程师"},
                                                 {"A0604", "20100101"},
                                                 {"A0607", "2"},
                                                 {"A0611", "省评委会"}});
    BoundBoxes boxes;
    TQualificationEntry entry(Qualifications(), std::string(test::kSummaryPersonId));
    const std::vector<TQualificationLine> lines = entry.LoadList();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], (TQualificationLine{"工程师", "工程师", "20100101", "考试", "省评委会"}));
    EXPECT_FALSE(entry.NewRowPending());

    EXPECT_EQ(entry.Add(), TQualificationEntry::AddResult::AddedWithNewLine);
    // The code goes straight into the field while the name and date are typed into boxes, so Save
    // has to bring both kinds of input into the same row.
    Qualifications().FieldByName("A0601").SetValue("2"); // what the picker writes
    boxes.Type("A0602", "高级工程师");
    boxes.Type("A0604", "20200101");
    EXPECT_TRUE(entry.ChangedSinceSaved());
    EXPECT_EQ(entry.Save(), 1);
    EXPECT_FALSE(entry.NewRowPending());
    EXPECT_FALSE(entry.ChangedSinceSaved());
    EXPECT_EQ(SummaryDocument::Column(kQualificationsSet, "A0602"),
              (std::vector<std::string>{"工程师", "高级工程师"}));
    EXPECT_EQ(SummaryDocument::Column(kQualificationsSet, "A0601"),
              (std::vector<std::string>{"1", "2"}));

    entry.SelectLine(0);
    EXPECT_EQ(entry.Delete(), TQualificationEntry::DeleteResult::RowDeleted);
    // Cancelling would bring back a row that was merely marked as deleted; the first row staying
    // away shows that Delete has already made its removal final.
    Qualifications().CancelChanges();
    EXPECT_EQ(SummaryDocument::Column(kQualificationsSet, "A0602"),
              (std::vector<std::string>{"高级工程师"}));
}

} // namespace
} // namespace osmir::edit
