// osmirctl codes: a code table of the program folder as a tree, or the results of a search.
#include "base/fileio.h"
#include "sqlite/sqlitedatabase.h"
#include "support/osmirctl.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

namespace osmir {
namespace {

class CodesCommand : public ::testing::Test {
protected:
    CodesCommand() {
        std::filesystem::create_directories(home / "Db");
        // A line reads code=parent`caption|flag, with nothing before the backtick for a top entry.
        // The flag is 0 for the two groups and 1 for the entries a search may return; 0201 has a
        // child and is still flagged 1.
        WriteWholeFile(home / "encode.ini", "[JCDM]\n"
                                            "01=`奖励|0\n"
                                            "0101=01`嘉奖|1\n"
                                            "0102=01`记三等功|1\n"
                                            "02=`惩处|0\n"
                                            "0201=02`警告|1\n"
                                            "020101=0201`记过|1\n");
        // The table is packed by the tool itself, so the commands read a file in the tool's own
        // format. The paths are quoted because the arguments pass through a shell.
        EXPECT_EQ(Run("ini-pack '" + (home / "encode.ini").string() + "' '" +
                      (home / "Db" / "encode.db").string() + "'")
                      .exitCode,
                  0);
    }

    test::RunResult Run(const std::string& arguments) const {
        return test::RunOsmirctl(arguments, home.Dir());
    }

    test::TempDir home;
};

TEST_F(CodesCommand, PrintsTheTableAsAnIndentedTree) {
    // The table name is given in lower case and must still be found. Each level adds two blanks,
    // so 020101, a child of 0201, stands four blanks in.
    const auto result = Run("codes jcdm");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "01 奖励\n"
                             "  0101 嘉奖\n"
                             "  0102 记三等功\n"
                             "02 惩处\n"
                             "  0201 警告\n"
                             "    020101 记过\n");
}

TEST_F(CodesCommand, PrintsTheSearchResultsInOrder) {
    struct Case {
        std::string text, output;
    };
    // A search matches the initials of the caption in either case, or part of the caption itself.
    // JG finds 警告 and 记过, and 功 finds 记三等功 by its last character.
    const Case cases[] = {
        {"j", "0101 嘉奖\n0102 记三等功\n0201 警告\n020101 记过\n"}, // not the group 奖励
        {"JG", "0201 警告\n020101 记过\n"},
        {"功", "0102 记三等功\n"},
        {"x", ""},
    };
    for (const auto& c : cases) {
        const auto result = Run("codes JCDM --search " + c.text);
        // A search without results is a success with empty output, not an error.
        EXPECT_EQ(result.exitCode, 0) << c.text;
        EXPECT_EQ(result.output, c.output) << c.text;
    }
}

TEST_F(CodesCommand, UnknownTableOrBadArgumentsFail) {
    const auto unknown = Run("codes ZB99");
    // Exit code 1 means that the request was well formed but the table does not exist; 2 means
    // that the arguments are wrong. A mode counts as wrong for JCDM, although B01 accepts one.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("ZB99"), std::string::npos);
    EXPECT_EQ(Run("codes JCDM --search").exitCode, 2);
    EXPECT_EQ(Run("codes JCDM --find x").exitCode, 2);
    EXPECT_EQ(Run("codes JCDM --mode 2").exitCode, 2);
    EXPECT_EQ(Run("codes --search x").exitCode, 2);
    EXPECT_EQ(Run("codes JCDM GB3304").exitCode, 2);
}

// The program folder's own tables, and its database's organisations.
class CodesOfAProgramFolder : public ::testing::Test {
protected:
    CodesOfAProgramFolder() {
        // The connection is local to the constructor and gone before a test starts the tool on the
        // same database.
        TSQLiteDatabase database(folder.Paths().DatabaseFile());
        // The first row names std::tuple, which gives the braced second row its type. The parent
        // code in the second row places the office below the department.
        for (const auto& [code, parent, name] :
             {std::tuple{"001.001", "", "省厅"}, {"001.001.001", "001.001", "办公室"}}) {
            test::InsertRow(database, "B01",
                            {{"B0111", code},
                             {"B0121", parent},
                             {"B0101", name},
                             {"B0194", "1"},
                             {"SORTID", "1"}});
        }
    }
    test::RunResult Run(const std::string& arguments) const {
        // The error stream is dropped so that the whole output can be compared with the expected
        // listing.
        return test::RunOsmirctl(arguments + " 2>/dev/null", folder.Dir());
    }
    test::TempProgramFolder folder;
};

TEST_F(CodesOfAProgramFolder, WithoutATableListsEveryTableWithItsCaptionAndSize) {
    const auto result = Run("codes");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, testing::StartsWith("table\tcaption\tnodes\nGB2261A\t性别\t"));
    EXPECT_THAT(result.output, testing::HasSubstr("\nJCDM\t"));
    // The organisation table comes last, and its size of 2 is the two rows inserted by the
    // constructor.
    EXPECT_THAT(result.output, testing::EndsWith("\nB01\t现工作单位\t2\n"));
}

TEST_F(CodesOfAProgramFolder, TheOrganisationTableIsTheDatabasesInTheModeAskedFor) {
    EXPECT_EQ(Run("codes B01").output, "001.001 省厅\n  001.001.001 办公室\n");
    // Modes 2 and 3 add fixed entries after the stored organisations; without a mode only the
    // stored ones appear. A mode of 4 is refused as a bad argument.
    EXPECT_EQ(Run("codes B01 --mode 2").output,
              "001.001 省厅\n  001.001.001 办公室\nXXX 其他现职人员\nYYY 离退人员\n");
    EXPECT_EQ(Run("codes B01 --mode 3").output,
              "001.001 省厅\n  001.001.001 办公室\nXXX 其它单位\n");
    EXPECT_EQ(Run("codes B01 --search BGS").output, "001.001.001 办公室\n");
    EXPECT_EQ(Run("codes B01 --mode 4").exitCode, 2);
}

} // namespace
} // namespace osmir
