// osmirctl restore-points and undo on a program folder: the list after the operations that make
// restore points, an undo refused without --yes, by name, and of a name that is none.
#include "exchangefixture.h"
#include "support/osmirctl.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace osmir {
namespace {

using test::Quoted;

// Runs osmirctl on the fixture's program folder and compares Dump() taken before and after each
// command, so a test sees any change to the data without naming tables. The constructor adds one
// organisation and one person, which gives init something to clear. Run hands back the exit code
// and output. Listed runs the listing, checks it against the files on disk and returns the names
// that a test can pass to undo.
class RestorePointCommands : public test::ExchangeTest {
protected:
    RestorePointCommands() {
        AddOrgs({{"001.001", "", "省局", "R1", "1"}});
        AddPerson({test::NewKey(), "张三", "110101198001010011", "001.001"});
    }

    test::RunResult Run(const std::string& arguments) {
        return test::RunOsmirctl(arguments, folder.Dir());
    }

    // The listed restore points: name and operation of each line after the header, checking
    // the form of every line.
    std::vector<std::pair<std::string, std::string>> Listed() {
        const auto result = test::RunOsmirctlResults("restore-points", folder.Dir());
        EXPECT_EQ(result.exitCode, 0);
        std::istringstream lines(result.output);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "NAME\tTIME\tOPERATION\tSIZE");
        // Group 1 is the whole file name, 2 the operation inside it, 3 the operation column and 4
        // the size, which may not start with 0. For 20200101-000000-init.db group 2 is init; a
        // number may stand between time and operation.
        static const std::regex row(
            R"(^(\d{8}-\d{6}(?:-\d+)?-([a-z-]+)\.db)\t\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\t([a-z-]+)\t([1-9]\d*)$)");
        std::vector<std::pair<std::string, std::string>> listed;
        while (std::getline(lines, line)) {
            std::smatch match;
            EXPECT_TRUE(std::regex_match(line, match, row)) << line;
            EXPECT_EQ(match[2], match[3]) << "the operation is the one in the name";
            EXPECT_EQ(
                std::stoull(match[4]),
                std::filesystem::file_size(folder.Paths().DbDir() / "restore" / match[1].str()));
            listed.emplace_back(match[1], match[3]);
        }
        return listed;
    }
};

TEST_F(RestorePointCommands, ListAndUndo) {
    EXPECT_TRUE(Listed().empty());
    const std::string before = Dump();
    ASSERT_EQ(Run("init --yes").exitCode, 0);
    // Every later state must equal either this dump or the one before init.
    const std::string cleared = Dump();
    auto listed = Listed();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].second, "init");

    auto result = Run("undo");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("您确定要撤销吗？"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--yes"), std::string::npos);
    EXPECT_EQ(Dump(), cleared);
    EXPECT_EQ(Listed().size(), 1u);

    // The undo makes a restore point of its own before it finishes, so the list grows to two.
    result = Run("undo " + listed[0].first + " --yes");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "撤销上次操作成功！\n");
    EXPECT_EQ(Dump(), before);
    listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].second, "undo") << "newest first";

    // Without a name, the newest: the undo undone.
    EXPECT_EQ(Run("undo --yes").exitCode, 0);
    // The newest point was made by the first undo and holds the cleared data, so undoing again
    // brings that back.
    EXPECT_EQ(Dump(), cleared);

    result = Run("undo 20200101-000000-init.db --yes");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("找不到所选的还原点！\nthere is no restore point "
                                 "\"20200101-000000-init.db\""),
              std::string::npos)
        << result.output;
    EXPECT_EQ(Dump(), cleared);
}

TEST_F(RestorePointCommands, AnOperationStopsWhenNoRestorePointCanBeWritten) {
    // A plain file now has the name of the restore directory, so nothing can be written below it.
    test::RunShell("touch " + Quoted(folder.Paths().DbDir() / "restore"));
    const std::string before = Dump();
    const auto result = Run("init --yes");
    EXPECT_EQ(result.exitCode, 1);
    // Only the first line is compared; whatever detail follows it is left open.
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')), "无法创建还原点，操作已取消！");
    EXPECT_EQ(Dump(), before);
}

} // namespace
} // namespace osmir
