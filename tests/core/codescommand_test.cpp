// osmirctl codes: a code table of the program folder as a tree, or the results of a search.
#include "base/fileio.h"
#include "support/osmirctl.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace osmir {
namespace {

class CodesCommand : public ::testing::Test {
protected:
    CodesCommand() {
        std::filesystem::create_directories(home / "Db");
        WriteWholeFile(home / "encode.ini", "[JCDM]\n"
                                            "01=`奖励|0\n"
                                            "0101=01`嘉奖|1\n"
                                            "0102=01`记三等功|1\n"
                                            "02=`惩处|0\n"
                                            "0201=02`警告|1\n"
                                            "020101=0201`记过|1\n");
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
    const Case cases[] = {
        {"j", "0101 嘉奖\n0102 记三等功\n0201 警告\n020101 记过\n"}, // not the group 奖励
        {"JG", "0201 警告\n020101 记过\n"},
        {"功", "0102 记三等功\n"},
        {"x", ""},
    };
    for (const auto& c : cases) {
        const auto result = Run("codes JCDM --search " + c.text);
        EXPECT_EQ(result.exitCode, 0) << c.text;
        EXPECT_EQ(result.output, c.output) << c.text;
    }
}

TEST_F(CodesCommand, UnknownTableOrBadArgumentsFail) {
    const auto unknown = Run("codes ZB99");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("ZB99"), std::string::npos);
    EXPECT_EQ(Run("codes B01").exitCode, 1); // built from the database, not from the file
    EXPECT_EQ(Run("codes").exitCode, 2);
    EXPECT_EQ(Run("codes JCDM --search").exitCode, 2);
    EXPECT_EQ(Run("codes JCDM --find x").exitCode, 2);
}

} // namespace
} // namespace osmir
