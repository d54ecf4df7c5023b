// The exchange commands of osmirctl on a program folder: questions refused without --yes with
// their text, the comparison printed, the messages and exit status.
#include "exchangefixture.h"
#include "sqlite/sqlitedatabaseutf.h"
#include "support/osmirctl.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

using test::OrgRows;
using test::Quoted;

// Each test prepares a small database and package files through the fixture, runs osmirctl as a
// user would, and checks the exit status, the printed text and the database afterwards. The output
// of Run holds messages of both streams, so tests that care which stream a text went to use the
// runners for results or errors alone. A refused command is checked by comparing a dump from
// before it with one from after it. Later steps often build on files and data left by earlier
// ones, so the order within a test matters.
const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"},
                       {"001.001.001", "001.001", "办公室", "", "2"}};

class ExchangeCommands : public test::ExchangeTest {
protected:
    // Two organisations and one person are what the expected messages count, as in "1 person and 2
    // organisations"; adding a row here changes those texts and the row counts in the tests.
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

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        // A final line feed adds no empty line, but an empty line in the middle is kept:
        // "a\n\nb\n" gives a, an empty line and b. Text without a final line feed ends at its
        // size, and start then passes the end and stops the loop.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

TEST_F(ExchangeCommands, BackupAndRestoreWithTheQuestionAnsweredOnlyByYes) {
    const auto file = dir / "b.vqdb";
    auto result = test::RunOsmirctlResults("backup " + Quoted(file), folder.Dir());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "备份文件生成成功！\n") << "a success's message is the result";
    const std::string backedUp = Dump();
    // Added after the backup, so the database differs from the package and the restore has
    // something to undo. The question must still speak of one person, the number in the package
    // and not in the database.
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

    // The extension is right and only the file is absent, so the answer comes from opening it: the
    // fixed message first, then the package concerned, then the system's reason.
    const std::string missing = (dir / "missing.vqdb").string();
    result = Run("restore " + Quoted(missing) + " --yes");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Lines(result.output),
              (std::vector<std::string>{
                  "文件类型有问题，无法接收！", "the package \"" + missing + "\" cannot be read",
                  "caused by: 无法打开文件 \"" + missing + "\": No such file or directory"}));
}

// Another process holds the database locked: each operation shows its own fixed message first,
// with SQLite's text in the cause, and the database is left as it was.
TEST_F(ExchangeCommands, ALockedDatabaseGivesEachOperationsMessageWithSqlitesTextAsTheCause) {
    const auto backup = dir / "b.vqdb";
    // The backup and the packages are made before the lock is taken, because the backup command
    // needs the database itself.
    ASSERT_EQ(Run("backup " + Quoted(backup)).exitCode, 0);
    const auto report = WritePackage("r.vqup", "U", kOrgs);
    const auto orgs = WritePackage("o.vqun", "N", kOrgs);
    const std::string before = Dump();
    struct Case {
        std::string arguments;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"restore " + Quoted(backup) + " --yes", "文件类型有问题，无法接收！"},
        {"receive " + Quoted(report) + " --yes", "文件类型有问题，无法接收！"},
        {"org-import " + Quoted(orgs) + " --yes", "文件类型有问题，无法接收！"},
    };
    // A second connection, held by the test process, takes the lock, while osmirctl runs as a
    // process of its own and meets it from outside.
    TSQLiteDatabaseUtf holder(folder.Paths().DatabaseFile());
    holder.Execute("BEGIN EXCLUSIVE");
    holder.Execute("update user_log set LINKTEL = 'held'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const test::RunResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        const std::vector<std::string> lines = Lines(result.output);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.message) << result.output;
        EXPECT_TRUE(Contains(result.output, "database is locked")) << result.output;
    }
    // Releases the lock and also takes back the holder's own update, without which the dump could
    // not equal the earlier one.
    holder.Execute("ROLLBACK");
    EXPECT_EQ(Dump(), before);
}

// The backup succeeds; the report of what it left out goes to standard error.
TEST_F(ExchangeCommands, ABackupTellsOfTheCharactersXmlCannotCarryThatItLeftOut) {
    Database().SetTextParam(":A0101", "张\x01三\x1F");
    // The update has no condition and relies on there being one person: two control characters in
    // one name make the 2 of the report. A second person would double it.
    Database().Execute("update A01 set A0101 = :A0101");
    const auto file = dir / "b.vqdb";
    EXPECT_EQ(test::RunOsmirctlResults("backup " + Quoted(file), folder.Dir()).output,
              "备份文件生成成功！\n");
    const test::RunResult errors = test::RunOsmirctlErrors("backup " + Quoted(file), folder.Dir());
    EXPECT_EQ(errors.exitCode, 0);
    EXPECT_EQ(errors.output, "2 characters that XML cannot carry (control characters or NUL) "
                             "left out of the package\n");
}

TEST_F(ExchangeCommands, ReceivePrintsTheComparisonAndRefusesWhatCannotBeMerged) {
    // The second organisation has a code and a unit code that the database lacks, so the
    // comparison marks it as new.
    const auto withNew = WritePackage(
        "new.vqup", "U",
        {{"001.001", "", "省局", "R1", "1"}, {"001.001.004", "001.001", "二处", "N2", "2"}});
    auto result = Run("receive " + Quoted(withNew));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.output, "数据包中机构树\n001.001 R1:省局\n"
                                        "  001.001.004 N2:二处【新增机构】\n"));
    EXPECT_TRUE(Contains(result.output, "Rerun with --yes to receive the package"));
    EXPECT_FALSE(Contains(result.output, "“继续”")) << "a command line has no buttons";
    EXPECT_EQ(test::RunOsmirctlResults("receive " + Quoted(withNew), folder.Dir()).output,
              "数据包中机构树\n001.001 R1:省局\n  001.001.004 N2:二处【新增机构】\n")
        << "the tree is the result, the rest goes to standard error";
    // Printing the comparison has changed nothing: the two organisations of the fixture are still
    // the only ones.
    EXPECT_EQ(Count("B01"), 2);

    result = Run("receive " + Quoted(withNew) + " --keep-duplicates --yes");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Contains(result.output, "信息接收成功！\n"));
    // The new organisation does not keep its code 001.001.004 from the package; it gets the next
    // free one after the local 001.001.001.
    EXPECT_EQ(Column("B01", "B0111").back(), "001.001.002");

    // Same code and name as the local office, but the last field is 3 where the fixture has 2.
    // That conflict cannot be settled by --yes, so the command still ends with 1.
    const auto unmergeable = WritePackage(
        "bad.vqup", "U",
        {{"001.001", "", "省局", "R1", "1"}, {"001.001.001", "001.001", "办公室", "", "3"}});
    result = Run("receive " + Quoted(unmergeable) + " --yes");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.output, "  001.001.001 办公室【无法合并】\n"));
    EXPECT_TRUE(Contains(result.output, "软件无法接收您所选择的数据包。"));
    EXPECT_TRUE(Contains(result.output, "another unit code or type: \"办公室\" (001.001.001)\n"));

    // No file of this name was written. The extension is compared with regard to case and refused
    // before a missing file could be reported.
    result = Run("receive " + Quoted(dir / "new.VQUP") + " --yes");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(
        Lines(result.output),
        (std::vector<std::string>{"所选文件类型不正确！",
                                  "the file's extension is \".VQUP\", not exactly \".vqup\""}));
}

TEST_F(ExchangeCommands, InitAndOrganisationPackages) {
    auto result = Run("init");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.output, "建议先进行信息备份"));
    EXPECT_EQ(Count("A01"), 1);

    const auto file = dir / "o.vqun";
    // Exported while the organisations still exist, since the same file has to bring them back
    // after init has emptied the database.
    result = Run("org-export " + Quoted(file));
    EXPECT_EQ(result.output, "机构信息生成成功！\n");
    result = Run("org-import " + Quoted(file) + " --yes");
    // Here --yes does not help: existing data rules the import out, and the same command succeeds
    // once init has run.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Lines(result.output),
              (std::vector<std::string>{"当前系统中存在数据，无法导入机构，请先进行初始化！",
                                        "the database holds 1 person and 2 organisations"}));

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
    // A missing file argument is a wrong command line and gives 2, unlike the refusals above,
    // which give 1.
    EXPECT_EQ(Run("export").exitCode, 2);
}

TEST_F(ExchangeCommands, AnOrganisationPackageNamesItsSender) {
    // Set before the export, because the package takes the sender's telephone number from this
    // table. The expected lines are searched as one block, so their order is checked as well.
    Database().Execute("update user_log set LINKTEL = '010-12345678'");
    const auto file = dir / "o.vqun";
    ASSERT_EQ(Run("org-export " + Quoted(file)).exitCode, 0);
    const auto info = Run("pkg-info " + Quoted(file));
    EXPECT_TRUE(Contains(info.output, "a:type: N\na:linkpsn: 0\na:linktel: 010-12345678\n"
                                      "a:b0111: 001.001\na:orgname: 省局\na:orgid: R1\n"
                                      "a:b0194: 1\n"))
        << info.output;
}

// A package refused for one value too long: the fixed message, and on the next line of standard
// error the person (name and key), the field and the set, then the rule's own words.
TEST_F(ExchangeCommands, ARefusedValueIsNamedOnTheLineAfterTheMessage) {
    const std::string key = test::NewKey();
    // The identity number has 19 digits where 18 are allowed. The organisations equal those of the
    // database, so nothing but this value stands in the way of the package.
    const auto report = WritePackage("long.vqup", "U", kOrgs,
                                     {{key, "王五", "1101011980010100339", "001.001.001"}});
    std::string before = Dump();
    auto result = test::RunOsmirctlErrors("receive " + Quoted(report) + " --yes", folder.Dir());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Lines(result.output),
              (std::vector<std::string>{
                  "文件类型有问题，无法接收！",
                  "person \"王五\" (A0000 \"" + key +
                      "\") refused: field A0184 (公民身份号码) of set A01 is 19 bytes long, 18 at "
                      "most",
                  "caused by: 公民身份号码内容过长(应小于等于18个字符或9个汉字)，请重新输入"}));
    EXPECT_EQ(Dump(), before);

    ASSERT_EQ(Run("backup " + Quoted(dir / "b.vqdb")).exitCode, 0);
    // A copy of the backup in which one value of the first A02 row is made two bytes long where
    // one is allowed.
    const auto backup = EditPackage(dir / "b.vqdb", "long.vqdb", "A02", 0, "A0219", "12");
    // Read while there is only one person, so the first key is surely that of the person in the
    // package.
    const std::string personKey = Column("A01", "A0000").front();
    // Makes the database differ from the backup, so a restore that had replaced anything before
    // the refusal would show in the dump.
    AddPerson({test::NewKey(), "李四", "110101198001010022", "001.001"});
    before = Dump();
    result = test::RunOsmirctlErrors("restore " + Quoted(backup) + " --yes", folder.Dir());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Lines(result.output),
              (std::vector<std::string>{
                  "文件类型有问题，无法接收！",
                  "person \"张三\" (A0000 \"" + personKey +
                      "\") refused: field A0219 (职务类别) of set A02 is 2 bytes long, 1 at most",
                  "caused by: 职务类别内容过长(应小于等于1个字符或0个汉字)，请重新输入"}));
    EXPECT_EQ(Dump(), before);
}

} // namespace
} // namespace osmir
