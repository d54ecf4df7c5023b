// The summaries the set handlers compose for the base record, the fields they complete in the
// rows they save, and the course lengths of the training set.
#include "edit/a02common.h"
#include "edit/a06common.h"
#include "edit/a08common.h"
#include "edit/a11common.h"
#include "edit/a14common.h"
#include "edit/a61common.h"
#include "model/opencode.h"
#include "sheethandlerfixture.h"
#include "support/codetablefill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace osmir {
namespace {

using test::TCellEntries;

TEST(ComputeDuration, Examples) {
    // Both end days count. From 20080120 to 20080310 there are 12 days of January, the whole of
    // February as one month and 10 days of March, giving 1 month and 22 days; 20071220 to 20080105
    // gives 12 + 5 = 17 days. A six-digit date stands for its whole month, so 200801 to 200803 is
    // 3 months. Blanks around a date are ignored.
    const struct {
        const char* start;
        const char* end;
        const char* months;
        const char* days;
    } cases[] = {
        {"20080101", "20080131", "1", "0"},   {"20080115", "20080214", "1", "0"},
        {"20080120", "20080310", "1", "22"},  {"200801", "200803", "3", "0"},
        {"200802", "200802", "1", "0"},       {"20080201", "200802", "1", "0"},
        {"20070201", "20070227", "0", "27"},  {"20071220", "20080105", "0", "17"},
        {" 20080101 ", "20080131", "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        const edit::TDuration duration = edit::TA11Common::ComputeDuration(c.start, c.end);
        EXPECT_TRUE(duration.valid);
        EXPECT_EQ(duration.months, c.months);
        EXPECT_EQ(duration.days, c.days);
    }
}

TEST(ComputeDuration, NeedsTwoDates) {
    // One case each for an empty date, a blank one, a year without a month and a day that January
    // does not have.
    for (const auto& [start, end] : std::vector<std::pair<std::string, std::string>>{
             {"", "20080131"}, {"20080101", " "}, {"2008", "20080131"}, {"20080101", "20080132"}}) {
        SCOPED_TRACE("start " + start);
        SCOPED_TRACE("end " + end);
        const edit::TDuration duration = edit::TA11Common::ComputeDuration(start, end);
        EXPECT_FALSE(duration.valid);
        // An unknown length is empty text, not "0", because "0" is a real result for either part
        // of a valid duration.
        EXPECT_EQ(duration.months, "");
        EXPECT_EQ(duration.days, "");
    }
}

class RecordSummaries : public test::SheetHandlerTest {
protected:
    // Names the cells of the sheet: the row cells of each field and slot, such as A0601_0,
    // followed by the summary cells, which have no slot suffix. It has to run before a handler is
    // built, because the handler is given the index of these cells.
    void LayOutSet(std::initializer_list<std::string_view> fields, int slots,
                   std::vector<std::string> summaries) {
        std::vector<std::string> names = RowCells(fields, slots);
        names.insert(names.end(), summaries.begin(), summaries.end());
        LayOut(names);
    }
};

TEST_F(RecordSummaries, LatestTitleIsTheLastObtained) {
    LayOutSet({"A0601", "A0604"}, edit::TA06Common::kRowSlots, {"A0196"});
    edit::TA06Common handler(sheet, Index(), messages);
    TCommonStru& set = Set("A06", edit::TA06Common::kRowSlots);
    handler.SetStru(set);
    // The latest date, 20120101, is in the middle row, so the expected title is neither the first
    // nor the last one entered.
    Put({{"A0601_0", "工程师", "020"},
         {"A0604_0", "20050101"},
         {"A0601_1", "高级工程师", "010"},
         {"A0604_1", "20120101"},
         {"A0601_2", "助理工程师", "030"},
         {"A0604_2", "20000101"}});
    // The form keeps each row's caption in A0602 as the cell changes.
    SetValue(set, 0, "A0602", "工程师");
    SetValue(set, 1, "A0602", "高级工程师");
    SetValue(set, 2, "A0602", "助理工程师");
    ASSERT_TRUE(handler.Save());
    EXPECT_EQ(Value(Set("A01"), 0, "A0196"), "高级工程师");
    EXPECT_EQ(TextOf("A0196"), "高级工程师");
    // The summary is in the base row, yet the row reports no pending change, so Save has not left
    // it waiting to be posted.
    EXPECT_TRUE(Set("A01").IsRowUnchanged());
    // Save visits the rows to compare their dates and must end on the first row again.
    EXPECT_EQ(set.RowIndex(), 0);
}

TEST_F(RecordSummaries, LatestTitleWithoutDatesIsTheFirst) {
    // No date cells are laid out and the set has more rows than the sheet has slots, so the title
    // has to come from the rows alone. Row 0 has no title and is passed over, which makes row 1
    // the first.
    LayOutSet({"A0601"}, 1, {});
    edit::TA06Common handler(sheet, Index(), messages);
    TCommonStru& set = Set("A06", 3);
    handler.SetStru(set);
    SetValue(set, 1, "A0602", "工程师");
    SetValue(set, 2, "A0602", "高级工程师");
    EXPECT_EQ(handler.GetLatestTitle(), "工程师");
}

class AssessmentSummary : public RecordSummaries {
protected:
    // The base class is complete before the handler is initialised, so LaidOutIndex can name the
    // cells first and then hand over an index that contains them. Building the handler with a
    // plain Index() would give it a sheet without its cells.
    AssessmentSummary() : handler(sheet, LaidOutIndex(), messages) {
        handler.SetStru(Set("A61", edit::TA61Common::kRowSlots));
    }
    const edit::TCellIndex& LaidOutIndex() {
        LayOutSet({"A6101", "A6103"}, edit::TA61Common::kRowSlots, {"NDKHJG"});
        return Index();
    }
    edit::TA61Common handler;
};

TEST_F(AssessmentSummary, LastThreeYearsInYearOrder) {
    // The years are out of order and leave gaps between the slots. The three latest are 2022, 2021
    // and 2020, written from the earliest to the latest; 2019 drops out despite its better result.
    Put({{"A6101_0", "2022"},
         {"A6103_0", "称职", "2"},
         {"A6101_3", "2019"},
         {"A6103_3", "优秀", "1"},
         {"A6101_7", "2021"},
         {"A6103_7", "优秀", "1"},
         {"A6101_14", "2020"},
         {"A6103_14", "称职", "2"}});
    ASSERT_TRUE(handler.Save());
    const std::string expected = "2020年考核称职；2021年考核优秀；2022年考核称职";
    EXPECT_EQ(Value(Set("A01"), 0, "NDKHJG"), expected);
    EXPECT_EQ(TextOf("NDKHJG"), expected);
}

TEST_F(AssessmentSummary, NoneWithoutAssessments) {
    ASSERT_TRUE(handler.Save());
    // Without an assessment the summary is this word and not empty text.
    EXPECT_EQ(Value(Set("A01"), 0, "NDKHJG"), "无");
}

TEST_F(AssessmentSummary, TextTypedIntoTheCellIsKept) {
    Put({{"A6101_0", "2022"}, {"A6103_0", "称职", "2"}, {"NDKHJG", "见附件"}});
    ASSERT_TRUE(handler.Save());
    EXPECT_EQ(Value(Set("A01"), 0, "NDKHJG"), "见附件");
    // The word that stands for no assessments does not count as typed text, so this save composes
    // the summary again, whereas the text typed before it was kept.
    Put("NDKHJG", "无");
    ASSERT_TRUE(handler.Save());
    EXPECT_EQ(Value(Set("A01"), 0, "NDKHJG"), "2022年考核称职");
}

class EducationSummary : public RecordSummaries {
protected:
    // The cells are laid out inside the initialiser, before the handler receives the index, as in
    // the assessment fixture.
    EducationSummary() : handler(sheet, LaidOutIndex(), messages) {
        handler.SetStru(Set("A08", edit::TA08Common::kRowSlots));
    }
    const edit::TCellIndex& LaidOutIndex() {
        LayOutSet({"A0837", "A0801B", "A0802B", "A0814", "A0827"}, edit::TA08Common::kRowSlots,
                  {"QRZXL", "QRZXLXX", "QRZXW", "QRZXWXX", "ZZXL", "ZZXLXX", "ZZXW", "ZZXWXX"});
        return Index();
    }
    static std::string Base(std::string_view field) { return Value(Set("A01"), 0, field); }
    // Joins the row's six flags into one text in the order of the list, so each position in an
    // expected string belongs to one field. A flag without a value adds nothing and makes the text
    // too short, so a missing flag is not mistaken for a 0.
    static std::string Flags(int row) {
        std::string flags;
        for (const char* flag : {"A0831", "A0832", "A0838", "A0839", "A0834", "A0835"}) {
            flags += Value(Set("A08"), row, flag);
        }
        return flags;
    }
    edit::TA08Common handler;
};

TEST_F(EducationSummary, HighestFullTimeAndInServiceLevels) {
    // Row 1 has the higher full-time education but no degree, row 0 has the full-time degree, and
    // row 3 is the one in-service row. Slot 2 stays blank to show that a gap does not end the
    // search.
    Put({{"A0837_0", "全日制"},
         {"A0801B_0", "大学本科", "21"},
         {"A0802B_0", "学士", "4"},
         {"A0814_0", "某大学"},
         {"A0827_0", "数学", "0701"},
         {"A0837_1", "全日制"},
         {"A0801B_1", "研究生", "11"},
         {"A0814_1", "另一大学"},
         {"A0837_3", "在职"},
         {"A0801B_3", "大学本科", "21"},
         {"A0802B_3", "硕士", "3"},
         {"A0814_3", "党校"}});
    ASSERT_TRUE(handler.Save());
    // Education and degree are chosen separately, so the full-time pair comes from two rows: level
    // 11 from row 1 and the degree from row 0. The text beside each joins school and major, and is
    // the school alone where no major was entered, as in row 1.
    EXPECT_EQ(Base("QRZXL"), "研究生");
    EXPECT_EQ(Base("QRZXLXX"), "另一大学");
    EXPECT_EQ(Base("QRZXW"), "学士");
    EXPECT_EQ(Base("QRZXWXX"), "某大学数学");
    EXPECT_EQ(Base("ZZXL"), "大学本科");
    EXPECT_EQ(Base("ZZXLXX"), "党校");
    EXPECT_EQ(Base("ZZXW"), "硕士");
    EXPECT_EQ(Base("ZZXWXX"), "党校");
    EXPECT_EQ(TextOf("QRZXWXX"), "某大学数学");
    // Flags: full-time education, full-time degree, in-service education, in-service degree,
    // highest education, highest degree. Education 11 is the highest; degree 3 beats 4.
    EXPECT_EQ(Flags(0), "010000");
    EXPECT_EQ(Flags(1), "100010");
    EXPECT_EQ(Flags(3), "001101");
    EXPECT_EQ(Value(Set("A08"), 0, "A0899"), "1");
    EXPECT_EQ(Value(Set("A08"), 0, "A0898"), "1");
    EXPECT_TRUE(Set("A01").IsRowUnchanged());
}

TEST_F(EducationSummary, EqualLevelsGoToFullTime) {
    // The in-service row comes first, so the tie is decided by the category and not by the row
    // order: the highest-education flag, the fifth one, goes to row 1.
    Put({{"A0837_0", "在职"},
         {"A0801B_0", "大学本科", "21"},
         {"A0837_1", "全日制"},
         {"A0801B_1", "大学本科", "21"}});
    ASSERT_TRUE(handler.Save());
    EXPECT_EQ(Flags(0), "001000");
    EXPECT_EQ(Flags(1), "100010");
}

TEST_F(EducationSummary, ACategoryWithoutRowsEmptiesItsSummary) {
    Put({{"A0837_0", "全日制"},
         {"A0801B_0", "大学本科", "21"},
         {"ZZXL", "old"},
         {"ZZXLXX", "old"}});
    // The old text is placed in the base field as well as in the cell. Without it the checks below
    // would also pass if Save left the field alone.
    SetValue(Set("A01"), 0, "ZZXL", "old");
    ASSERT_TRUE(handler.Save());
    EXPECT_EQ(Base("ZZXL"), "");
    EXPECT_EQ(TextOf("ZZXL"), "");
    EXPECT_EQ(TextOf("ZZXLXX"), "");
    // The full-time row has an education but no degree, so the degree's summary is empty although
    // the category has a row.
    EXPECT_EQ(Base("QRZXW"), "");
    EXPECT_EQ(Flags(0), "100010");
}

class PostsSummary : public RecordSummaries {
protected:
    PostsSummary() : handler(sheet, LaidOutIndex(), messages) {
        handler.SetStru(Set("A02", edit::TA02Common::kRowSlots));
        // Each entry gives a code, then its parent's code and its name, so the units form a tree:
        // 某局 holds 办公室 and 分组, and each of these holds one section.
        test::FillCodeTable(orgs,
                            {"001=`某局|1", "001.001=001`办公室|1", "001.001.001=001.001`一科|1",
                             "001.002=001`分组|1", "001.002.001=001.002`二科|1"});
        for (std::size_t i = 0; i < orgs.NodeCount(); ++i) {
            // Paired with the nodes by index, so the order must follow the entries above: 某局 gets
            // 1, 分组 gets 3 and the others 2. A new entry in the table needs its type at the same
            // place here.
            static const char* kTypes[] = {"1", "2", "2", "3", "2"};
            orgs.GetNode(i).Element().append_attribute("B0194").set_value(kTypes[i]);
        }
    }
    // Has to run before the handler is built, which is why it is called from the constructor's
    // initialiser.
    const edit::TCellIndex& LaidOutIndex() {
        LayOutSet({"A0222", "A0201", "A0215B", "A0221", "A0243", "A0265", "A0271", "A0291",
                   "A0201D", "A0251D"},
                  edit::TA02Common::kRowSlots, {});
        return Index();
    }
    // A post in slot n: its category, organisation, name and the cells given.
    void PutPost(int n, const TCellEntries& cells) {
        const std::string slot = "_" + std::to_string(n);
        // The defaults are written first so that a cell passed by the test can replace them.
        Put({{"A0222" + slot, "公务员、参照管理人员岗位", "01"}, {"A0215B" + slot, "科员", "1"}});
        for (const test::TCellEntry& cell : cells) {
            Put(cell.name + slot, cell.text, cell.code);
        }
    }
    static std::string Post(int row, std::string_view field) {
        return Value(Set("A02"), row, field);
    }

    TOpenCode orgs;
    edit::TA02Common handler;
};

TEST_F(PostsSummary, OrgPathNamesTheEnclosingUnitsUpToTheLegalPerson) {
    // The path leaves out the unit itself and starts each name with a bar. For 001.002.001 the
    // parent 分组, of type 3, is skipped and the path goes on to 某局. The top unit and an unknown
    // code both give an empty path.
    const struct {
        const char* code;
        const char* path;
    } cases[] = {
        {"001.001.001", "|某局|办公室"}, {"001.001", "|某局"}, {"001", ""},
        {"001.002.001", "|某局"},        {"999", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(edit::TA02Common::GetOrgPath(c.code, &orgs), c.path);
    }
    EXPECT_EQ(edit::TA02Common::GetOrgPath("001.001", nullptr), "");
}

TEST_F(PostsSummary, SavedPostsAreCompleted) {
    PutPost(0, {{"A0201", "一科", "001.001.001"}, {"A0243", "20100101"}});
    // This post has an end date and so is a past one, while post 0 is still held. Slot 1 between
    // them stays blank.
    PutPost(2, {{"A0243", "20050101"}, {"A0265", "20091231"}, {"A0291", "调动", "1"}});
    Put("A0215B_2", "自拟职务");
    SetValue(Set("A02"), 0, "A0201A", "某局|办公室|一科");
    ASSERT_TRUE(handler.Save(&orgs));
    EXPECT_EQ(Post(0, "A0278"), "1");
    EXPECT_EQ(Post(2, "A0278"), "0");
    EXPECT_EQ(Post(0, "A0215B"), "1");
    EXPECT_EQ(Post(2, "A0215B"), "") << "a name typed by hand has no code";
    EXPECT_EQ(Post(0, "A0201D"), "0");
    EXPECT_EQ(Post(0, "A0251D"), "0");
    EXPECT_EQ(TextOf("A0201D_0"), "否");
    EXPECT_EQ(CodeOf("A0201D_0"), "0");
    EXPECT_EQ(Post(0, "A0279"), "0");
    EXPECT_EQ(Post(2, "A0279"), "1");
    // The number is the row's index plus one, so the blank slot 1 still takes up number 2 and the
    // post in row 2 gets 3.
    EXPECT_EQ(Post(0, "A0223"), "1");
    EXPECT_EQ(Post(2, "A0223"), "3");
    EXPECT_EQ(Post(0, "A0281"), "1");
    EXPECT_EQ(Post(0, "A0295"), "0");
    // The path was stored without its leading bar and Save has added it.
    EXPECT_EQ(Post(0, "A0201A"), "|某局|办公室|一科");
    // The test does not set this field; Save fills it with a text of 36 characters, and the
    // content is left unchecked.
    EXPECT_EQ(Post(0, "A0200").size(), 36U);
    EXPECT_EQ(Value(Set("A01"), 0, "A0195"), "001.001.001");
}

TEST_F(PostsSummary, CurrentPostLevelIsTheHighestOfTheCurrentPosts) {
    // A smaller code is a higher level: 0122 wins over 0132. Posts with an end date are left out,
    // and so is one with an entry in A0271, even without an end date. If no post remains, both the
    // caption and the code are empty.
    const struct {
        const char* what;
        std::vector<std::pair<int, TCellEntries>> posts;
        const char* caption;
        const char* code;
    } cases[] = {
        {"one current post", {{0, {{"A0221", "科级正职", "0131"}}}}, "科级正职", "0131"},
        {"the higher level of two",
         {{0, {{"A0221", "科级副职", "0132"}}}, {1, {{"A0221", "处级正职", "0122"}}}},
         "处级正职",
         "0122"},
        {"a removed post does not count",
         {{0, {{"A0221", "科级正职", "0131"}}},
          {1, {{"A0221", "处级正职", "0122"}, {"A0265", "20200101"}}}},
         "科级正职",
         "0131"},
        {"a post without level or date gives way",
         {{0, {}}, {1, {{"A0221", "科级副职", "0132"}}}},
         "科级副职",
         "0132"},
        {"a dated post without level gives way to one with a level",
         {{0, {{"A0243", "20100101"}}}, {1, {{"A0221", "科级副职", "0132"}}}},
         "科级副职",
         "0132"},
        {"no current post", {{0, {{"A0271", "退休", "1"}, {"A0221", "科级正职", "0131"}}}}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSheet();
        for (const auto& [slot, cells] : c.posts) {
            PutPost(slot, cells);
        }
        ASSERT_TRUE(handler.Save(&orgs));
        EXPECT_EQ(Value(Set("A01"), 0, "A0149"), c.caption);
        EXPECT_EQ(Value(Set("A01"), 0, "A0148"), c.code);
        // The handler reports the same level that it stored in the base record, including the
        // empty one.
        EXPECT_EQ(handler.BestPostLevel(), c.code);
        // The next case is another person: nothing of this one's posts may remain.
        TCommonStru& posts = Set("A02");
        posts.ClearData(DeletedRows::Discard);
        // ClearData removed the row slots too, so the set is asked for with its slot count again
        // before the next case is saved.
        Set("A02", edit::TA02Common::kRowSlots);
    }
}

class RewardsSummary : public RecordSummaries {
protected:
    RewardsSummary() : handler(sheet, LaidOutIndex(), messages) {
        handler.SetStru(Set("A14Z3", edit::TA14Common::kRowSlots));
    }
    const edit::TCellIndex& LaidOutIndex() {
        LayOutSet({"A14Z304B", "A14Z311A", "A14Z307", "A14Z324"}, edit::TA14Common::kRowSlots,
                  {"JCQK"});
        return Index();
    }
    // Without a revocation date the cell is written as empty, which also covers an item that was
    // never revoked.
    void PutItem(int row, const char* name, const char* code, const char* approved,
                 const char* revoked = "") {
        const std::string slot = "_" + std::to_string(row);
        Put({{"A14Z304B" + slot, name, code},
             {"A14Z311A" + slot, "某局"},
             {"A14Z307" + slot, approved},
             {"A14Z324" + slot, revoked}});
        // The form keeps the caption in A14Z304A as the cell changes.
        SetValue(Set("A14Z3"), row, "A14Z304A", name);
    }
    edit::TA14Common handler;
};

TEST_F(RewardsSummary, LatestFirstJoinedBySemicolons) {
    // The later item is in the later slot, so the row order alone would give the wrong sequence.
    // The penalty is worded with 受…处分 and the award is not, the revocation adds its own clause,
    // and months and days lose their leading zeros.
    PutItem(0, "记三等功", "0103", "20080808");
    PutItem(2, "警告", "0201", "20100305", "20110305");
    ASSERT_TRUE(handler.Save());
    const std::string expected = "2010年3月5日经某局批准，受警告处分，于2011年3月5日撤销；"
                                 "2008年8月8日经某局批准，记三等功。";
    EXPECT_EQ(Value(Set("A01"), 0, "JCQK"), expected);
    EXPECT_EQ(TextOf("JCQK"), expected);
}

TEST_F(RewardsSummary, UndatedLastAndEqualDatesInRowOrder) {
    // The undated item stands in the first row and still comes last, with its sentence starting at
    // the approving body. The two items of 201005 keep their row order, and a date without a day
    // is written as year and month.
    PutItem(0, "嘉奖", "0101", "");
    PutItem(1, "记过", "0202", "201005");
    PutItem(2, "记功", "0102", "201005");
    EXPECT_TRUE(handler.Save());
    EXPECT_EQ(Value(Set("A01"), 0, "JCQK"),
              "2010年5月经某局批准，受记过处分；2010年5月经某局批准，记功；经某局批准，嘉奖。");
}

TEST_F(RewardsSummary, TypedTextIsKept) {
    PutItem(0, "嘉奖", "0101", "20100101");
    Put("JCQK", "另见材料");
    ASSERT_TRUE(handler.Save());
    EXPECT_EQ(Value(Set("A01"), 0, "JCQK"), "另见材料");
}

TEST_F(RecordSummaries, TrainingStoresTheCourseLength) {
    LayOutSet({"A1131", "A1109", "A1111"}, edit::TA11Common::kRowSlots, {});
    edit::TA11Common handler(sheet, Index(), messages);
    TCommonStru& set = Set("A11", edit::TA11Common::kRowSlots);
    handler.SetStru(set);
    // The second row has no end date, so its length stays empty. The first one spans 12 days of
    // January, all of February and 10 days of March, hence 1 month and 22 days.
    Put({{"A1131_0", "党校班"},
         {"A1109_0", "20080120"},
         {"A1111_0", "20080310"},
         {"A1131_1", "网络班"},
         {"A1109_1", "20080120"}});
    ASSERT_TRUE(handler.Save());
    EXPECT_EQ(Value(set, 0, "A1107"), "1");
    EXPECT_EQ(Value(set, 0, "A1108"), "22");
    EXPECT_EQ(Value(set, 1, "A1107"), "");
    EXPECT_EQ(Value(set, 1, "A1108"), "");
}

} // namespace
} // namespace osmir
