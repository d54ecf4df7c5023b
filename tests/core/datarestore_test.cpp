// Restoring a backup on a real database: everything replaced, and a package that is refused or
// breaks on the way leaving the database exactly as it was.
#include "datamodule/dtmsql.h"
#include "exchange/dataexport.h"
#include "exchange/datareceive.h"
#include "exchange/datarestore.h"
#include "exchangefixture.h"
#include "model/currentpsnstru.h"
#include "model/packagefile.h"
#include "model/psnstru.h"
#include "packagefixture.h"
#include "sqlite/sqlitedatabaseutf.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

using test::OrgRows;

// The second row carries the first row's code as its second value, so the two form a parent and a
// child. The refusal tests below quote these codes and names literally, so a change here has to be
// carried into the expected causes.
const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"},
                       {"001.001.001", "001.001", "办公室", "", "2"}};

// Each test gets a database with two organisations and two persons. The question text and the
// progress checked below count those two persons.
class DataRestore : public test::ExchangeTest {
protected:
    // The first person is given a photo whose leading bytes, FF D8, are not valid UTF-8, so a
    // backup has to carry binary data as well as text.
    DataRestore() {
        AddOrgs(kOrgs);
        AddPerson({test::NewKey(), "张三", "110101198001010011", "001.001", "\xFF\xD8photo"});
        AddPerson({test::NewKey(), "李四", "110101198001010022", "001.001.001"});
    }

    // The callbacks come from `answers`, which supplies the reply to the question and keeps the
    // questions and progress reports for the test to read afterwards.
    TExchangeResult Restore(const std::filesystem::path& file) {
        return TDataRestore::RestoreBackup(Module(), file, answers.Callbacks());
    }

    // A backup of the database as it is now.
    std::filesystem::path Backup() {
        // The name is fixed, and tests that reopen `backup.vqdb` by name depend on it. A failed
        // backup is reported with EXPECT, because an ASSERT cannot be used in a function that
        // returns a value.
        auto file = dir / "backup.vqdb";
        EXPECT_TRUE(TDataExport::Backup(Module(), file, {}).Succeeded());
        return file;
    }
};

// After the backup the database is changed in both directions, with rows added and rows removed.
// Equal dumps at the end therefore need a restore that deletes what is extra and also brings back
// what is missing.
TEST_F(DataRestore, ReplacesEveryOrganisationAndPerson) {
    const auto file = Backup();
    const std::string backedUp = Dump();
    AddOrgs({{"001.001.002", "001.001", "新处", "", "2"}});
    AddPerson({test::NewKey(), "王五", "110101198001010033", "001.001.002"});
    // This gives the restore something to put back; the two additions above only test that rows
    // are removed.
    Database().Execute("delete from A57");

    const TExchangeResult result = Restore(file);
    EXPECT_EQ(result.Message, "信息恢复成功！");
    EXPECT_EQ(Dump(), backedUp);
    // An ASSERT, since the next check reads element 0 and must not run on an empty list.
    ASSERT_EQ(answers.questions.size(), 1u);
    // The count of 2 is that of the package; the database holds three persons when the question is
    // asked.
    EXPECT_EQ(answers.questions[0].Text,
              "信息恢复将会清除系统中的机构和人员信息，为防止数据丢失，建议先进行信息备份。"
              "当前数据包中有2位人员，您确定要恢复数据吗？");
    // Import mode is shared state outside the call, so a restore has to switch it off again before
    // it returns.
    EXPECT_FALSE(ImportMode());
    // The last report has to reach the total, here the two persons of the package.
    EXPECT_EQ(answers.progress.back(), std::make_pair(2, 2));
    EXPECT_EQ(WorkingPsnStru().GetOrgName(), "省局") << "the header was read again";
}

// The files are crafted first, then each one is restored in turn and the whole database dump is
// compared with the one taken before the loop.
TEST_F(DataRestore, ABadPackageLeavesTheDatabaseAsItWas) {
    const std::string valid = test::ReadBytes(Backup());
    // A backup that breaks only at its last set: the organisations are inserted after every
    // person, and one name is too long for its column.
    TPsnStru edited;
    // The edit goes through the document classes instead of the raw bytes, so the package stays
    // well formed and is refused only when its rows are stored.
    edited.LoadFromFile(dir / "backup.vqdb", PackageForm::Compressed);
    TCommonStru& orgs = *edited.OrgSet();
    orgs.LoadRows("");
    orgs.Last();
    // 201 bytes is more than B0101 accepts, and the row concerned is the last one of the
    // organisation set.
    orgs.FieldByName("B0101").SetValue(std::string(201, 'x'));
    orgs.PostRow();
    orgs.StoreRows("");
    edited.SaveToFile(dir / "too-long.vqdb", "B", PackageForm::Compressed);
    // A backup with a person key that would make a path of the photo file.
    std::string text = PackageFile::ReadText(dir / "backup.vqdb", PackageForm::Compressed);
    // The key of a person who really is in the backup, so that the search below finds it in the
    // package text.
    const std::string key = Column("A01", "A0000").front();
    // Each occurrence is replaced, so the person's rows in different sets still agree on the key.
    // The search resumes at the replacement, which does not contain the key, so the loop ends. The
    // new key is 36 characters long, as generated keys are, so it differs from them in form and
    // not in length.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), "../../../../tmp/evil-0000-0000000000");
    }
    // The edited text is loaded as a plain document and saved compressed. The outer form of the
    // package is then valid and the key is what remains to be refused. The same `text`, left
    // uncompressed, serves the "not compressed" case.
    test::WriteBytes(dir / "plain.vqdb", text);
    TPsnStru traversal;
    traversal.LoadFromFile(dir / "plain.vqdb", PackageForm::Plain);
    traversal.SaveToFile(dir / "traversal.vqdb", "B", PackageForm::Compressed);

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // A well-formed package of type "U" rather than "B"; it is the one case here that expects the
    // message about choosing the right package.
    const std::string wrongType = test::ReadBytes(WritePackage("r.vqup", "U", kOrgs));
    // The corrupt case keeps the size of the file: for 1000 bytes, the first 40 stay, 500 are
    // overwritten with 0x55 and the last 460 stay. The truncated case keeps just the first half.
    const std::vector<Case> cases = {
        {"corrupt",
         valid.substr(0, 40) + std::string(valid.size() / 2, '\x55') +
             valid.substr(40 + valid.size() / 2),
         "文件类型有问题，无法接收！"},
        {"truncated", valid.substr(0, valid.size() / 2), "文件类型有问题，无法接收！"},
        {"empty", "", "文件类型有问题，无法接收！"},
        {"not compressed", text, "文件类型有问题，无法接收！"},
        {"report package", wrongType, "当前数据包格式不对，请选择正确的数据包（*.vqdb）！"},
        {"value too long", test::ReadBytes(dir / "too-long.vqdb"), "文件类型有问题，无法接收！"},
        {"person key", test::ReadBytes(dir / "traversal.vqdb"), "文件类型有问题，无法接收！"},
    };
    // Taken once for all cases, so a change that one case leaves behind also shows in those after
    // it.
    const std::string before = Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(dir / "bad.vqdb", c.bytes);
        const TExchangeResult result = Restore(dir / "bad.vqdb");
        EXPECT_EQ(result.Status, TExchangeStatus::Failed);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(Dump(), before);
        // A refused package must not leave import mode switched on for later work.
        EXPECT_FALSE(ImportMode());
    }
}

// The cause names the record refused: the person (name and key, the name from the package's
// base record also for a row of another set) or the organisation, the set, the field and the
// lengths; a Chinese character counts two bytes.
TEST_F(DataRestore, ARefusedRowIsNamedInTheCauseAndChangesNothing) {
    const auto valid = Backup();
    // The person keys of the backup's rows of a set, in package order, and a person's name.
    const auto keysIn = [&valid](const std::string& setCode) {
        TPsnStru backup;
        backup.LoadFromFile(valid, PackageForm::Compressed);
        TCommonStru& set = *backup.FindSet(setCode);
        set.LoadRows("");
        std::vector<std::string> keys;
        keys.reserve(static_cast<std::size_t>(set.RowCount()));
        for (int r = 0; r < set.RowCount(); ++r) {
            keys.push_back(set.GetRow(r).Values[set.FindField("A0000")->Index()].Value);
        }
        return keys;
    };
    // The name can be read from the database because the backup was just made from it. The
    // parameter has to be set before the query that uses it.
    const auto nameOf = [this](const std::string& key) {
        Database().SetTextParam(":A0000", key);
        return Database().QueryText("select A0101 from A01 where A0000 = :A0000");
    };
    const std::vector<std::string> postKeys = keysIn("A02");
    const std::string baseKey = keysIn("A01")[0];
    struct Case {
        std::filesystem::path package;
        std::string cause;
    };
    // Lengths are GBK bytes: eleven Chinese characters make 22 against 20. The message halves the
    // limit for Chinese characters, so 8 gives 4 and 1 gives 0. The edited name appears in its own
    // cause because it is read from the package's base record. In the last case the changed key
    // matches no base record, so the name is empty.
    const std::vector<Case> cases = {
        {EditPackage(valid, "a02.vqdb", "A02", 1, "A0243", "202001011"),
         "person \"" + nameOf(postKeys[1]) + "\" (A0000 \"" + postKeys[1] +
             "\") refused: field A0243 (任职时间) of set A02 is 9 bytes long, 8 at most\n"
             "caused by: 任职时间内容过长(应小于等于8个字符或4个汉字)，请重新输入"},
        {EditPackage(valid, "a01.vqdb", "A01", 0, "A0101", "欧阳一二三四五六七八九"),
         "person \"欧阳一二三四五六七八九\" (A0000 \"" + baseKey +
             "\") refused: field A0101 (姓名) of set A01 is 22 bytes long, 20 at most\n"
             "caused by: 姓名内容过长(应小于等于20个字符或10个汉字)，请重新输入"},
        {EditPackage(valid, "b01.vqdb", "B01", 1, "B0194", "22"),
         "organisation \"办公室\" (B0111 \"001.001.001\") refused: field B0194 (机构类型) of set "
         "B01 is 2 bytes long, 1 at most\n"
         "caused by: 机构类型内容过长(应小于等于1个字符或0个汉字)，请重新输入"},
        {EditPackage(valid, "repeated.vqdb", "B01", 1, "B0111", "001.001"),
         "organisation \"办公室\" (B0111 \"001.001\") refused: its code \"001.001\" is already "
         "that of organisation \"省局\" (B0111 \"001.001\")"},
        {EditPackage(valid, "segments.vqdb", "B01", 1, "B0111", "001.001.01"),
         "organisation \"办公室\" (B0111 \"001.001.01\") refused: its code is not made of "
         "three-character segments of digits and capital letters joined by \".\""},
        {EditPackage(valid, "key.vqdb", "A02", 1, "A0000", "../" + postKeys[1]),
         "person \"\" (A0000 \"../" + postKeys[1] +
             "\") refused: its key in set A02 is not in the identifier form"},
    };
    const std::string before = Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package.filename().string());
        const TExchangeResult result = Restore(c.package);
        EXPECT_EQ(result.Status, TExchangeStatus::Failed);
        EXPECT_EQ(result.Message, "文件类型有问题，无法接收！") << result.Cause;
        EXPECT_EQ(result.Cause, c.cause);
        EXPECT_EQ(Dump(), before);
    }
}

// What the windows show while another connection holds the database locked: the operation's
// fixed message, SQLite's text in the cause.
TEST_F(DataRestore, ALockedDatabaseGivesTheFixedMessagesWithSqlitesTextAsTheCause) {
    // Both packages and the dump are made before the lock is taken, since they need to read the
    // database themselves.
    const auto backup = Backup();
    const auto report = WritePackage("r.vqup", "U", kOrgs);
    const std::string before = Dump();
    TSQLiteDatabaseUtf holder(db.File());
    // EXCLUSIVE takes the lock at once instead of at the first write, so the operations below meet
    // it from their start.
    holder.Execute("BEGIN EXCLUSIVE");
    holder.Execute("update user_log set LINKTEL = 'held'");
    // Both operations run while the list is being built, before the first pass of the loop, and
    // both under the lock.
    for (const TExchangeResult& result :
         {Restore(backup),
          TDataReceive::ReceivePackage(Module(), report, true, answers.Callbacks())}) {
        EXPECT_EQ(result.Status, TExchangeStatus::Failed);
        EXPECT_EQ(result.Message, "文件类型有问题，无法接收！") << result.Cause;
        EXPECT_NE(result.Cause.find("database is locked"), std::string::npos) << result.Cause;
    }
    // The rollback ends the lock and discards 'held'; the dump that follows needs both.
    holder.Execute("ROLLBACK");
    EXPECT_EQ(Dump(), before);
}

TEST_F(DataRestore, NoToTheQuestionChangesNothing) {
    const auto file = Backup();
    // Makes the database differ from the package. Without this person, a restore carried out
    // despite the refusal would give the same dump and pass unnoticed.
    AddPerson({test::NewKey(), "王五", "110101198001010033", "001.001"});
    const std::string before = Dump();
    answers.yes = false;
    const TExchangeResult result = Restore(file);
    EXPECT_EQ(result.Status, TExchangeStatus::Cancelled);
    EXPECT_EQ(result.Message, "");
    EXPECT_EQ(Dump(), before);
}

TEST_F(DataRestore, ColumnsAndTablesThePackageAddsAreIgnored) {
    std::string text = PackageFile::ReadText(Backup(), PackageForm::Compressed);
    const std::string backedUp = Dump();
    // Replacing zero characters inserts the text in front of the field. One added column has an
    // unknown name, the other a name that contains an SQL statement.
    text.replace(text.find("<s:Field a:n=\"A0101\""), 0,
                 "<s:Field a:n=\"X9\" a:len=\"9\"/>"
                 "<s:Field a:n=\"A0101; drop table B01; --\" a:len=\"9\"/>");
    text.replace(text.find("</s:Schema>"), 0,
                 "<s:Table id=\"X99\"><s:Field a:n=\"A0000\" a:len=\"36\"/></s:Table>");
    const std::string firstRow = "<z:row ";
    // The search starts at the A01 data table, so the extra attribute lands in the first person
    // row and not in a row of an earlier set.
    text.replace(text.find(firstRow, text.find("<rs:Table id=\"A01\"")) + firstRow.size(), 0,
                 "X9=\"extra\" ");
    text.replace(text.find("</rs:data>"), 0,
                 "<rs:Table id=\"X99\"><z:row A0000=\"x\"/></rs:Table>");
    test::WriteBytes(dir / "plain.xml", text);
    TPsnStru extended;
    extended.LoadFromFile(dir / "plain.xml", PackageForm::Plain);
    extended.SaveToFile(dir / "extended.vqdb", "B", PackageForm::Compressed);
    // Removes rows that the restore must bring back, so equal dumps show that it really ran.
    Database().Execute("delete from A02");

    EXPECT_EQ(Restore(dir / "extended.vqdb").Message, "信息恢复成功！");
    EXPECT_EQ(Dump(), backedUp);
}

} // namespace
} // namespace osmir
