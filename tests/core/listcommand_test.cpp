// osmirctl list and orgs on a program folder with a filled database: the person list as
// tab-separated columns with code captions and ages, and the organisation tree.
#include "base/datehelper.h"
#include "base/pinyin.h"
#include "support/osmirctl.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

using test::InsertRow;

// Runs osmirctl against a temporary program folder and compares its exit codes and exact output
// with fixed texts. SetUp inserts two nested organisations and, through AddPerson, one person in
// each; every test then passes its arguments to Run. The expected rows are spelled out from this
// seed data, so a change in SetUp or AddPerson must be matched in the tests.
class ListCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty B0121 makes this the top organisation; the next row names 001.001 there and so
        // becomes its child.
        InsertRow(db.Database(), "B01", {{"B0111", "001.001"}, {"B0121", ""}, {"B0101", "某局"}});
        InsertRow(db.Database(), "B01",
                  {{"B0111", "001.001.001"}, {"B0121", "001.001"}, {"B0101", "办公室"}});
        AddPerson("P1", "张三", "1", "19800101", "001.001", "1");
        // P2 covers the gaps: sex code 7 and the empty birth date must both print as empty
        // columns.
        AddPerson("P2", "李四", "7", "", "001.001.001", "2");
        InsertRow(db.Database(), "A08",
                  {{"A0800", "E1"}, {"A0000", "P1"}, {"A0834", "1"}, {"A0801A", "大学"}});
    }

    void AddPerson(const std::string& id, const std::string& name, const std::string& sex,
                   const std::string& birth, const std::string& org, const std::string& sortId) {
        InsertRow(db.Database(), "A01",
                  {{"A0000", id},
                   {"A0101", name},
                   {"A0101A", GetPinyinInitials(name)},
                   {"A0104", sex},
                   {"A0107", birth},
                   {"A0117", "01"},
                   {"A0141A", "01"},
                   {"A0192", name + "的职务"},
                   {"A0149", "一级科员"},
                   {"A0163", "1"}});
        // The row key is built from the person id, so it stays unique only while a person has one
        // post.
        InsertRow(db.Database(), "A02",
                  {{"A0200", id + "-post"},
                   {"A0000", id},
                   {"A0201", org},
                   {"A0278", "1"},
                   {"A0295", "1"},
                   {"A0221", sortId},
                   {"SORTID", sortId}});
    }

    test::RunResult Run(const std::string& arguments) {
        return test::RunOsmirctl(arguments, folder.Dir());
    }

    test::TempProgramFolder folder;
    // Must follow folder, because its initialiser asks folder for the database path.
    test::ScratchDatabase db{folder.Paths().DatabaseFile()};
};

constexpr std::string_view kHeader =
    "A0000\t姓名\t性别\t年龄\t民族\t政治面貌\t学历\t学位\t工作单位及职务\t职务层次\n";

TEST_F(ListCommand, ListsTheOrganisationWithCaptionsAndAges) {
    // Computed at run time, since a fixed age would be wrong after the next birthday.
    const std::string age = std::to_string(TDateHelper::GetAge("19800101"));
    const std::string first =
        "P1\t张三\t男\t" + age + "\t汉族\t中共党员\t大学\t\t张三的职务\t一级科员\n";
    const std::string second = "P2\t李四\t\t\t汉族\t中共党员\t\t\t李四的职务\t一级科员\n";

    auto result = Run("list --org 001.001");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, std::string(kHeader) + first);

    result = Run("list --org 001.001 --include-sub");
    EXPECT_EQ(result.output, std::string(kHeader) + first + second);

    // No person is named ls; the search hits the pinyin initials that AddPerson stored for 李四.
    result = Run("list --name ls");
    EXPECT_EQ(result.output, std::string(kHeader) + second);
}

TEST_F(ListCommand, RefusesAMissingOrAmbiguousSelection) {
    for (const std::string arguments :
         {"list", "list --org", "list --sort", "list --org 001.001 --name ls",
          "list --name ls --include-sub"}) {
        const auto result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments << "\n" << result.output;
        // The missing header shows that the arguments are refused before any listing is printed.
        EXPECT_EQ(result.output.find("A0000\t"), std::string::npos) << arguments;
    }
}

TEST_F(ListCommand, AnOrganisationThatDoesNotExistIsAnErrorThePseudoOnesAreNot) {
    // Well-formed arguments with an unknown code end with 1, while a wrong combination of
    // arguments ends with 2.
    const auto missing = Run("list --org 9.9");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "no organisation has the code 9.9\n");
    // XXX has no B01 row, yet it is accepted and lists nobody, leaving the bare header.
    EXPECT_EQ(Run("list --org XXX").output, kHeader);
    EXPECT_EQ(Run("list --org YYY").exitCode, 0);
}

TEST_F(ListCommand, OrgsPrintsTheTreeOfTheMainWindow) {
    const auto result = Run("orgs");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output,
              "001.001 某局\n  001.001.001 办公室\nXXX 其他现职人员\nYYY 离退人员\n");
}

} // namespace
} // namespace osmir
