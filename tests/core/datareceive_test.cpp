// Receiving report packages on a real database: new organisations under new codes, refusals
// that leave the database as it was, duplicates replaced or skipped, fresh person keys, and a
// failure inside the transaction rolled back.
#include "datamodule/dtmsql.h"
#include "exchange/dataexport.h"
#include "exchange/datareceive.h"
#include "exchange/datarestore.h"
#include "exchange/personkeycheck.h"
#include "exchange/restorepoints.h"
#include "exchangefixture.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/packagefile.h"
#include "model/psnstru.h"
#include "packagefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
namespace {

using test::OrgRows;
using test::PersonRows;

// Writes small packages from rows of organisations and persons, receives them through
// TDataReceive, and compares the database, the recorded callbacks and the result with what is
// expected. Every fixture test starts from these three organisations, with the code tables rebuilt
// to match. The recorded answers also steer the run: goOn decides the comparison of organisations,
// yes the question that follows it. Recordings last until cleared, so loops over several packages
// reset those they check.
const OrgRows kDatabaseOrgs = {{"001.001", "", "省局", "R1", "1"},
                               {"001.001.001", "001.001", "办公室", "", "2"},
                               {"001.001.002", "001.001", "一处", "", "2"}};

class DataReceive : public test::ExchangeTest {
protected:
    // AddOrgs writes to the database only, so the organisation table is rebuilt afterwards.
    // Without that, the code tables could still show the state before these rows.
    DataReceive() {
        AddOrgs(kDatabaseOrgs);
        CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Rebuild);
    }

    // Overwrite decides what happens to persons the database already has: true replaces them,
    // false keeps them. The answers stand in for the user in the dialogs.
    TExchangeResult Receive(const std::filesystem::path& file, bool overwrite = true) {
        return TDataReceive::ReceivePackage(Module(), file, overwrite, answers.Callbacks());
    }

    // The organisation codes of the database with their parents and names, in code order.
    std::vector<std::string> Orgs() {
        std::vector<std::string> orgs;
        // The parts are joined by single spaces, so the root, whose parent is empty, shows two:
        // "001.001  省局".
        Database().QueryColumn("select B0111 || ' ' || B0121 || ' ' || B0101 from B01 "
                               "order by B0111",
                               orgs);
        return orgs;
    }

    // The organisation of each post of the person named so.
    std::string PostOf(const std::string& name) {
        Database().SetTextParam(":A0101", name);
        return Database().QueryText("select A0201 from A02 join A01 using (A0000) "
                                    "where A0101 = :A0101");
    }
};

const PersonRows kPackagePersons = {
    {test::NewKey(), "张三", "110101198001010011", "001.001.005.001", "\xFF\xD8photo"},
    {test::NewKey(), "李四", "110101198001010022", "001.001.001"},
};

TEST_F(DataReceive, NewOrganisationsFollowTheLastSiblingAndPostsMoveWithThem) {
    // The last child of the root in the database is 001.001.002. The package's 005 and 007 are
    // both new, so they become 003 and 004 in package order, and the children of 005 keep their
    // last segment: 005.001 turns into 003.001. The database's 一处 is missing from the package and
    // stays untouched.
    const auto file = WritePackage("new.vqup", "U",
                                   {{"001.001", "", "省局", "R1", "1"},
                                    {"001.001.001", "001.001", "办公室", "", "2"},
                                    {"001.001.005", "001.001", "二处", "", "2"},
                                    {"001.001.005.001", "001.001.005", "二处一科", "", "2"},
                                    {"001.001.005.002", "001.001.005", "二处二科", "", "2"},
                                    {"001.001.007", "001.001", "三处", "", "2"}},
                                   kPackagePersons);
    const TExchangeResult result = Receive(file);
    EXPECT_EQ(result.Message, "信息接收成功！");
    // One comparison was shown, and its flag is false because nothing in the package was
    // unmergeable; the refusal test expects true for that case.
    EXPECT_EQ(answers.comparisons, std::vector<bool>{false});
    // Two spaces of indent stand for one level below the root. Matched organisations carry no
    // mark, new ones do.
    EXPECT_EQ(answers.packageTree,
              (std::vector<std::string>{"省局", "  办公室", "  二处【新增机构】",
                                        "    二处一科【新增机构】", "    二处二科【新增机构】",
                                        "  三处【新增机构】"}));
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0].Text, "上报文件中有2位人员，您确定要接收数据吗？");

    EXPECT_EQ(Orgs(), (std::vector<std::string>{
                          "001.001  省局", "001.001.001 001.001 办公室", "001.001.002 001.001 一处",
                          "001.001.003 001.001 二处", "001.001.003.001 001.001.003 二处一科",
                          "001.001.003.002 001.001.003 二处二科", "001.001.004 001.001 三处"}));
    // The post follows its organisation from 005.001 to the new code 003.001, while the post in
    // the matched organisation keeps its code.
    EXPECT_EQ(PostOf("张三"), "001.001.003.001");
    EXPECT_EQ(PostOf("李四"), "001.001.001");
    for (const std::string& key : Column("A01", "A0000")) {
        EXPECT_TRUE(TPersonKeyCheck::IsWellFormed(key));
        // Persons get new keys on the way in, even when the package's own keys are well formed.
        EXPECT_NE(key, kPackagePersons[0].key);
        EXPECT_NE(key, kPackagePersons[1].key);
    }
    EXPECT_EQ(Column("A57", "A5701"), std::vector<std::string>{"\xFF\xD8photo"});
    // Keep asks for the table as it stands, without a rebuild. Finding the new 001.001.004 in it
    // therefore proves that the receive itself rebuilt the table.
    EXPECT_NE(CodeTables()
                  .GetOrgTable(OrgTableMode::Organisations, TableReload::Keep)
                  ->FindNode("001.001.004"),
              nullptr)
        << "the organisation tables were rebuilt";
    EXPECT_FALSE(ImportMode());
}

TEST_F(DataReceive, RefusalsLeaveTheDatabaseAsItWas) {
    struct Case {
        const char* what;
        OrgRows orgs;
        const char* type;
        const char* message;
        // An empty list means the refusal came before the comparison was shown. Only the
        // unmergeable organisation gets as far as the comparison, with the flag set to true.
        std::vector<bool> comparisons;
        const char* cause;
    };
    // The root must agree in name, unit code and type, so a change of the name alone or of the
    // unit code alone is refused. In the unmergeable case 一处 has type 1 against 2 in the database.
    // Its message is empty because the comparison has already shown the user the problem; the
    // cause still names the organisation.
    const std::vector<Case> cases = {
        {"another root name",
         {{"001.001", "", "市局", "R1", "1"}},
         "U",
         "当前数据包根单位与库内不一致，无法接收！",
         {},
         "the package's root organisation is \"市局\" (unit code \"R1\", type \"1\"), the "
         "database's \"省局\" (unit code \"R1\", type \"1\")"},
        {"another root unit code",
         {{"001.001", "", "省局", "R2", "1"}},
         "U",
         "当前数据包根单位与库内不一致，无法接收！",
         {},
         "the package's root organisation is \"省局\" (unit code \"R2\", type \"1\"), the "
         "database's \"省局\" (unit code \"R1\", type \"1\")"},
        {"unmergeable",
         {{"001.001", "", "省局", "R1", "1"}, {"001.001.002", "001.001", "一处", "", "1"}},
         "U",
         "",
         {true},
         "organisations of the package have the name of one in the database but another unit "
         "code or type: \"一处\" (001.001.002)"},
        // Both would go in under one new code, and the posts of the matched one with them.
        {"a repeated organisation code",
         {{"001.001", "", "省局", "R1", "1"},
          {"001.001.001", "001.001", "办公室", "", "2"},
          {"001.001.001", "001.001", "新处", "", "2"}},
         "U",
         "文件类型有问题，无法接收！",
         {},
         "organisation \"新处\" (B0111 \"001.001.001\") refused: its code \"001.001.001\" is "
         "already that of organisation \"办公室\" (B0111 \"001.001.001\")"},
        {"an organisation code not of segments",
         {{"001.001", "", "省局", "R1", "1"}, {"001.001.5", "001.001", "新处", "", "2"}},
         "U",
         "文件类型有问题，无法接收！",
         {},
         "organisation \"新处\" (B0111 \"001.001.5\") refused: its code is not made of "
         "three-character segments of digits and capital letters joined by \".\""},
        {"backup package",
         {{"001.001", "", "省局", "R1", "1"}},
         "B",
         "当前数据包格式不对，请选择正确的数据包（*.vqup）！",
         {},
         "the package has the file type \"B\", a backup package; a report package (\"U\") is "
         "needed"},
    };
    // One dump serves all cases, since none of them may change anything for the next.
    const std::string before = Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparisons and questions are cleared per case, but the package tree is not: it keeps
        // what the unmergeable case showed for the check after the loop.
        answers.comparisons.clear();
        answers.questions.clear();
        const TExchangeResult result =
            Receive(WritePackage("p.vqup", c.type, c.orgs, kPackagePersons));
        EXPECT_EQ(result.Status, TExchangeStatus::Failed);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(result.Cause, c.cause);
        EXPECT_EQ(answers.comparisons, c.comparisons);
        // A refused package must never reach the question whether to receive its persons.
        EXPECT_TRUE(answers.questions.empty());
        EXPECT_EQ(Dump(), before);
        EXPECT_FALSE(ImportMode());
    }
    if (!answers.packageTree.empty()) {
        // Index 1 is the line below the root, the organisation that cannot be merged.
        EXPECT_EQ(answers.packageTree[1], "  一处【无法合并】");
    }
}

TEST_F(DataReceive, CancellingTheComparisonOrTheQuestionChangesNothing) {
    // The new organisation 001.001.009 is needed here: when every organisation matches, no
    // comparison is shown and there would be nothing to cancel.
    const auto file = WritePackage(
        "p.vqup", "U",
        {{"001.001", "", "省局", "R1", "1"}, {"001.001.009", "001.001", "新处", "", "2"}},
        kPackagePersons);
    const std::string before = Dump();
    answers.goOn = false;
    EXPECT_EQ(Receive(file).Status, TExchangeStatus::Cancelled);
    EXPECT_TRUE(answers.questions.empty());
    // The comparison has to be accepted this time, or the run would stop there again and never ask
    // the question that is now answered with no.
    answers.goOn = true;
    answers.yes = false;
    EXPECT_EQ(Receive(file).Status, TExchangeStatus::Cancelled);
    EXPECT_EQ(Dump(), before);
}

TEST_F(DataReceive, ADatabaseWithoutOrganisationsCannotReceive) {
    Database().Execute("delete from B01");
    // The table is rebuilt after the deletion, so that database and code tables agree that there
    // is no root.
    CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Rebuild);
    EXPECT_EQ(Receive(WritePackage("p.vqup", "U", kDatabaseOrgs)).Message,
              "请先创建根机构再接收信息上报数据包！");
}

TEST_F(DataReceive, TheSamePackageTwiceReplacesOrSkipsItsPersons) {
    const auto file = WritePackage("p.vqup", "U", kDatabaseOrgs, kPackagePersons);
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        ASSERT_TRUE(Receive(file, overwrite).Succeeded());
        const std::vector<std::string> first = Column("A01", "A0000");
        ASSERT_TRUE(Receive(file, overwrite).Succeeded());
        const std::vector<std::string> second = Column("A01", "A0000");
        // The second receive must not add to the first: 2 persons, 2 posts and 1 photo, not 4, 4
        // and 2.
        EXPECT_EQ(Count("A01"), 2);
        EXPECT_EQ(Count("A02"), 2);
        EXPECT_EQ(Count("A57"), 1);
        // Replacing a person means a new row with a fresh key, so the key lists differ after an
        // overwrite. Skipped persons keep the keys of the first receive.
        EXPECT_EQ(second == first, !overwrite) << "replaced persons get fresh keys";
        EXPECT_TRUE(answers.comparisons.empty()) << "every organisation matched";
        // The next round must start without persons, or its first receive would already meet
        // duplicates. The organisations may stay, as they match anyway.
        Database().Execute("delete from A01");
        Database().Execute("delete from A02");
        Database().Execute("delete from A57");
    }
}

// A package whose posts and photos come before its persons: every duplicate is settled before a
// row goes in all the same, by a pass of its own, and the persons come in as they come from a
// package with the persons first.
TEST_F(DataReceive, APackageWithThePersonsLastIsReceivedAsOneWithThemFirst) {
    const auto original = WritePackage("p.vqup", "U", kDatabaseOrgs, kPackagePersons);
    std::string text = PackageFile::ReadText(original, PackageForm::Compressed);
    const std::size_t persons = text.find("<rs:Table id=\"A01\"");
    ASSERT_NE(persons, std::string::npos);
    // The end lies behind the closing tag, so the whole table is cut out, tags included.
    const std::size_t end =
        text.find("</rs:Table>", persons) + std::string_view("</rs:Table>").size();
    const std::string personsTable = text.substr(persons, end - persons);
    text.erase(persons, end - persons);
    // Replacing zero characters inserts the table in front of the closing data tag, which makes it
    // the last one.
    text.replace(text.find("</rs:data>"), 0, personsTable);
    test::WriteBytes(dir / "plain.xml", text);
    TPsnStru reordered;
    // The edited text is loaded as plain XML and saved again, which gives it the compressed form a
    // receive reads.
    reordered.LoadFromFile(dir / "plain.xml", PackageForm::Plain);
    const auto file = dir / "persons-last.vqup";
    reordered.SaveToFile(file, "U", PackageForm::Compressed);
    // Guards the setup: if saving put the tables back into their usual order, the test would
    // compare two equal packages and prove nothing.
    ASSERT_GT(PackageFile::ReadText(file, PackageForm::Compressed).find("<rs:Table id=\"A01\""),
              PackageFile::ReadText(file, PackageForm::Compressed).find("<rs:Table id=\"A02\""));

    // What the database holds but for the fresh keys, after the package came in twice.
    const auto receivedTwice = [this](const std::filesystem::path& package, bool overwrite) {
        EXPECT_TRUE(Receive(package, overwrite).Succeeded());
        const std::vector<std::string> first = Column("A01", "A0000");
        EXPECT_TRUE(Receive(package, overwrite).Succeeded());
        EXPECT_EQ(Column("A01", "A0000") == first, !overwrite) << "replaced persons get fresh keys";
        std::vector<std::string> content;
        // Keys differ from one receive to the next, so they are used for joining but left out of
        // the text. Each person gives one line with name, identity number, post and number of
        // photos.
        Database().QueryColumn("select A0101 || ' ' || A0184 || ' ' || A0201 || ' ' || "
                               "(select count(*) from A57 where A57.A0000 = A01.A0000) "
                               "from A01 join A02 using (A0000) order by A0101",
                               content);
        for (const char* table : {"A01", "A02", "A57"}) {
            content.push_back(std::string(table) + " " + std::to_string(Count(table)));
            // Emptying each table once it is counted lets the next package start from the same
            // state.
            Database().Execute(std::string("delete from ") + table);
        }
        return content;
    };
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        const std::vector<std::string> expected = receivedTwice(original, overwrite);
        // Two persons and three table counts make five lines. The check keeps two empty results
        // from passing as equal.
        EXPECT_EQ(expected.size(), 5u);
        EXPECT_EQ(receivedTwice(file, overwrite), expected);
    }
}

TEST_F(DataReceive, MalformedPersonKeysAreReplacedByFreshOnes) {
    // One key looks like a path and the other is empty. Both persons must still come in, each
    // under a key of its own.
    Receive(WritePackage("p.vqup", "U", kDatabaseOrgs,
                         {{"../../x", "张三", "1", "001.001"}, {"", "李四", "2", "001.001"}}));
    const std::vector<std::string> keys = Column("A01", "A0000");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), TPersonKeyCheck::IsWellFormed));
    // The posts must carry the same new keys as the persons. If only A01 were changed, they would
    // belong to nobody.
    EXPECT_EQ(Column("A02", "A0000"), keys);
}

TEST_F(DataReceive, AFailureInsideTheTransactionRollsEverythingBack) {
    const auto file = WritePackage(
        "p.vqup", "U",
        {{"001.001", "", "省局", "R1", "1"}, {"001.001.009", "001.001", "新处", "", "2"}},
        kPackagePersons);
    // The first person's photo sets off this trigger, so the failure comes while rows are being
    // written. The package also brings a new organisation, so the dumps would show an organisation
    // left behind as well as a person.
    Database().Execute("create trigger refuse_photos before insert on A57 "
                       "begin select raise(abort, 'no photos'); end");
    const std::string before = Dump();
    const TExchangeResult result = Receive(file);
    EXPECT_EQ(result.Message, "文件类型有问题，无法接收！");
    EXPECT_NE(result.Cause.find("no photos"), std::string::npos) << result.Cause;
    EXPECT_EQ(Dump(), before);
}

// The cause names the record of the package that was refused: the person by the package's own
// key (the one the sender can look up), or the organisation by its code in the package. The
// check runs as a restore's runs, before anything is written: no restore point is taken. What
// a receive lets in, a backup of it gives back.
TEST_F(DataReceive, AValueTooLongForItsFieldNamesThePersonSetAndFieldAndChangesNothing) {
    const OrgRows withNew = {kDatabaseOrgs[0], {"001.001.009", "001.001", "新处", "", "2"}};
    const auto valid = WritePackage("valid.vqup", "U", withNew, kPackagePersons);
    const std::string key0 = kPackagePersons[0].key;
    const std::string key1 = kPackagePersons[1].key;
    struct Case {
        std::filesystem::path package;
        std::string refusal;
        std::string lengthMessage;
    };
    // Each edit takes one field just over its limit: 19 bytes against 18, 2 against 1, 25 against
    // 24. The number after the set is the row, counted from 0, so 1 means the second person's post
    // in A02 and the new organisation in B01. The length message gives the limit in Chinese
    // characters as half the bytes, rounded down: 18 gives 9, 1 gives 0.
    const std::vector<Case> cases = {
        {EditPackage(valid, "a01.vqup", "A01", 0, "A0184", "1101011980010100119"),
         "person \"张三\" (A0000 \"" + key0 +
             "\") refused: field A0184 (公民身份号码) of set A01 is 19 bytes long, 18 at most",
         "公民身份号码内容过长(应小于等于18个字符或9个汉字)，请重新输入"},
        {EditPackage(valid, "a02.vqup", "A02", 1, "A0219", "12"),
         "person \"李四\" (A0000 \"" + key1 +
             "\") refused: field A0219 (职务类别) of set A02 is 2 bytes long, 1 at most",
         "职务类别内容过长(应小于等于1个字符或0个汉字)，请重新输入"},
        {EditPackage(valid, "b01.vqup", "B01", 1, "B0114", std::string(25, '9')),
         "organisation \"新处\" (B0111 \"001.001.009\") refused: field B0114 (机构编码) of set "
         "B01 is 25 bytes long, 24 at most",
         "机构编码内容过长(应小于等于24个字符或12个汉字)，请重新输入"},
    };
    const std::string before = Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package.filename().string());
        const TExchangeResult result = Receive(c.package);
        EXPECT_EQ(result.Status, TExchangeStatus::Failed);
        EXPECT_EQ(result.Message, "文件类型有问题，无法接收！");
        // The cause has two parts: first the record and field with the sizes, then the message of
        // the length check that refused the value.
        EXPECT_EQ(result.Cause, c.refusal + "\ncaused by: " + c.lengthMessage);
        EXPECT_EQ(Dump(), before);
        EXPECT_TRUE(TRestorePoints::Of(Database()).List().empty());
    }
    // The same value within its limit goes in.
    EXPECT_TRUE(Receive(EditPackage(valid, "fits.vqup", "A02", 1, "A0219", "1")).Succeeded());
    ASSERT_TRUE(TDataExport::Backup(Module(), dir / "after.vqdb", {}).Succeeded());
    // The backup goes back into the database it was taken from, so the restore checks the received
    // values once more against the field limits.
    const TExchangeResult restored =
        TDataRestore::RestoreBackup(Module(), dir / "after.vqdb", answers.Callbacks());
    EXPECT_TRUE(restored.Succeeded()) << restored.Cause;
}

// These checks look only at the path, so they need neither the fixture nor a database. An empty
// optional means the file is accepted; otherwise the value is the failed result to show.
TEST(ReceiveDialogChecks, TheExtensionIsExactlyVqupAndTheFileMustExist) {
    const test::TempDir dir;
    test::WriteBytes(dir / "a.vqup", "x");
    EXPECT_EQ(TDataReceive::CheckChosenFile(dir / "a.vqup"), std::nullopt);
    // The three names cover another letter case, another known extension and none at all.
    for (const char* name : {"a.VQUP", "a.vqdb", "a"}) {
        SCOPED_TRACE(name);
        const auto refusal = TDataReceive::CheckChosenFile(dir / name);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->Status, TExchangeStatus::Failed);
        EXPECT_EQ(refusal->Message, "所选文件类型不正确！");
        // The cause quotes the extension it found, dot included. For the name "a" that is an empty
        // pair of quotes.
        EXPECT_NE(
            refusal->Cause.find("\"" + std::filesystem::path(name).extension().string() + "\""),
            std::string::npos)
            << refusal->Cause;
    }
    EXPECT_EQ(TDataReceive::CheckPath(dir / "a.vqup"), std::nullopt);
    // The extension is right here, so only the absence of the file can lead to the refusal.
    const auto missing = TDataReceive::CheckPath(dir / "b.vqup");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->Message, "文件路径不正确，请重新选择!");
    EXPECT_NE(missing->Cause.find((dir / "b.vqup").string()), std::string::npos);
}

} // namespace
} // namespace osmir
