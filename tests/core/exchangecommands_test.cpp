// The exchange commands of osmirctl on a program folder: questions refused without --yes with
// their text, the comparison printed, the messages and exit status.
#include "exchangefixture.h"
#include "support/osmirctl.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

using test::OrgRows;
using test::Quoted;

const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"},
                       {"001.001.001", "001.001", "办公室", "", "2"}};

class ExchangeCommands : public test::ExchangeTest {
protected:
    ExchangeCommands() {
        AddOrgs(kOrgs);
        AddPerson({test::NewKey(), "张三", "110101198001010011", "001.001"});
    }

    test::RunResult Run(const std::string& arguments) {
        return test::RunOsmirctl(arguments, folder.Dir());
    }

    static bool Contains(const std::string& text, std::string_view part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(ExchangeCommands, BackupAndRestoreWithTheQuestionAnsweredOnlyByYes) {
    const auto file = dir / "b.vqdb";
    auto result = Run("backup " + Quoted(file));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "备份文件生成成功！\n");
    const std::string backedUp = Dump();
    AddPerson({test::NewKey(), "李四", "110101198001010022", "001.001"});
    const std::string changed = Dump();

    result = Run("restore " + Quoted(file));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.output, "当前数据包中有1位人员，您确定要恢复数据吗？"));
    EXPECT_TRUE(Contains(result.output, "--yes"));
    EXPECT_EQ(Dump(), changed);

    result = Run("restore " + Quoted(file) + " --yes");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "信息恢复成功！\n");
    EXPECT_EQ(Dump(), backedUp);

    result = Run("restore " + Quoted(dir / "missing.vqdb") + " --yes");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "文件类型有问题，无法接收！\n");
}

TEST_F(ExchangeCommands, ReceivePrintsTheComparisonAndRefusesWhatCannotBeMerged) {
    const auto withNew = WritePackage(
        "new.vqup", "U",
        {{"001.001", "", "省局", "R1", "1"}, {"001.001.004", "001.001", "二处", "N2", "2"}});
    auto result = Run("receive " + Quoted(withNew));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.output, "数据包中机构树\n001.001 R1:省局\n"
                                        "  001.001.004 N2:二处【新增机构】\n"));
    EXPECT_TRUE(Contains(result.output, "您可以选择“继续”接收"));
    EXPECT_EQ(Count("B01"), 2);

    result = Run("receive " + Quoted(withNew) + " --keep-duplicates --yes");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Contains(result.output, "信息接收成功！\n"));
    EXPECT_EQ(Column("B01", "B0111").back(), "001.001.002");

    const auto unmergeable = WritePackage(
        "bad.vqup", "U",
        {{"001.001", "", "省局", "R1", "1"}, {"001.001.001", "001.001", "办公室", "", "3"}});
    result = Run("receive " + Quoted(unmergeable) + " --yes");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.output, "  001.001.001 办公室【无法合并】\n"));
    EXPECT_TRUE(Contains(result.output, "软件无法接收您所选择的数据包。"));

    result = Run("receive " + Quoted(dir / "new.VQUP") + " --yes");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "所选文件类型不正确！\n");
}

TEST_F(ExchangeCommands, InitAndOrganisationPackages) {
    auto result = Run("init");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.output, "建议先进行信息备份"));
    EXPECT_EQ(Count("A01"), 1);

    const auto file = dir / "o.vqun";
    result = Run("org-export " + Quoted(file));
    EXPECT_EQ(result.output, "机构信息生成成功！\n");
    result = Run("org-import " + Quoted(file) + " --yes");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "当前系统中存在数据，无法导入机构，请先进行初始化！\n");

    result = Run("init --yes");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "系统初始化成功！\n");
    result = Run("org-import " + Quoted(file) + " --yes");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "机构数据包接收成功！\n");
    EXPECT_EQ(Count("B01"), 2);

    result = Run("export " + Quoted(dir / "r.vqup"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "上报文件生成成功！\n");
    EXPECT_EQ(Run("export").exitCode, 2);
}

} // namespace
} // namespace osmir
