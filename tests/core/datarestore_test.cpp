// Restoring a backup on a real database: everything replaced, and a package that is refused or
// breaks on the way leaving the database exactly as it was.
#include "data/dtmsql.h"
#include "exchange/dataexport.h"
#include "exchange/datarestore.h"
#include "exchangefixture.h"
#include "model/currentpsnstru.h"
#include "model/packagefile.h"
#include "model/psnstru.h"
#include "packagefixture.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

using test::OrgRows;

const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"},
                       {"001.001.001", "001.001", "办公室", "", "2"}};

class DataRestore : public test::ExchangeTest {
protected:
    DataRestore() {
        AddOrgs(kOrgs);
        AddPerson({test::NewKey(), "张三", "110101198001010011", "001.001", "\xFF\xD8photo"});
        AddPerson({test::NewKey(), "李四", "110101198001010022", "001.001.001"});
    }

    TExchangeResult Restore(const std::filesystem::path& file) {
        return TDataRestore::RestoreBackup(Module(), file, answers.Callbacks());
    }

    // A backup of the database as it is now.
    std::filesystem::path Backup() {
        auto file = dir / "backup.vqdb";
        EXPECT_TRUE(TDataExport::Backup(Module(), file, {}).Succeeded());
        return file;
    }
};

TEST_F(DataRestore, ReplacesEveryOrganisationAndPerson) {
    const auto file = Backup();
    const std::string backedUp = Dump();
    AddOrgs({{"001.001.002", "001.001", "新处", "", "2"}});
    AddPerson({test::NewKey(), "王五", "110101198001010033", "001.001.002"});
    Database().Execute("delete from A57");

    const TExchangeResult result = Restore(file);
    EXPECT_EQ(result.Message, "信息恢复成功！");
    EXPECT_EQ(Dump(), backedUp);
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0].Text,
              "信息恢复将会清除系统中的机构和人员信息，为防止数据丢失，建议先进行信息备份。"
              "当前数据包中有2位人员，您确定要恢复数据吗？");
    EXPECT_FALSE(ImportMode());
    EXPECT_EQ(answers.progress.back(), std::make_pair(2, 2));
    EXPECT_EQ(WorkingPsnStru().GetOrgName(), "省局") << "the header was read again";
}

TEST_F(DataRestore, ABadPackageLeavesTheDatabaseAsItWas) {
    const std::string valid = test::ReadBytes(Backup());
    // A backup that breaks only at its last set: the organisations are inserted after every
    // person, and one name is too long for its column.
    TPsnStru edited;
    edited.LoadFromFile(dir / "backup.vqdb", true);
    TCommonStru& orgs = *edited.OrgSet();
    orgs.LoadRows("");
    orgs.Last();
    orgs.FieldByName("B0101").SetValue(std::string(201, 'x'));
    orgs.PostRow();
    orgs.StoreRows("");
    edited.SaveToFile(dir / "too-long.vqdb", "B", true);
    // A backup with a person key that would make a path of the photo file.
    std::string text = PackageFile::ReadText(dir / "backup.vqdb", true);
    const std::string key = Column("A01", "A0000").front();
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), "../../../../tmp/evil-0000-0000000000");
    }
    test::WriteBytes(dir / "plain.vqdb", text);
    TPsnStru traversal;
    traversal.LoadFromFile(dir / "plain.vqdb", false);
    traversal.SaveToFile(dir / "traversal.vqdb", "B", true);

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const std::string wrongType = test::ReadBytes(WritePackage("r.vqup", "U", kOrgs));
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
    const std::string before = Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(dir / "bad.vqdb", c.bytes);
        const TExchangeResult result = Restore(dir / "bad.vqdb");
        EXPECT_EQ(result.Status, TExchangeStatus::Failed);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(Dump(), before);
        EXPECT_FALSE(ImportMode());
    }
}

TEST_F(DataRestore, NoToTheQuestionChangesNothing) {
    const auto file = Backup();
    AddPerson({test::NewKey(), "王五", "110101198001010033", "001.001"});
    const std::string before = Dump();
    answers.yes = false;
    const TExchangeResult result = Restore(file);
    EXPECT_EQ(result.Status, TExchangeStatus::Cancelled);
    EXPECT_EQ(result.Message, "");
    EXPECT_EQ(Dump(), before);
}

TEST_F(DataRestore, ColumnsAndTablesThePackageAddsAreIgnored) {
    std::string text = PackageFile::ReadText(Backup(), true);
    const std::string backedUp = Dump();
    text.replace(text.find("<s:Field a:n=\"A0101\""), 0,
                 "<s:Field a:n=\"X9\" a:len=\"9\"/>"
                 "<s:Field a:n=\"A0101; drop table B01; --\" a:len=\"9\"/>");
    text.replace(text.find("</s:Schema>"), 0,
                 "<s:Table id=\"X99\"><s:Field a:n=\"A0000\" a:len=\"36\"/></s:Table>");
    const std::string firstRow = "<z:row ";
    text.replace(text.find(firstRow, text.find("<rs:Table id=\"A01\"")) + firstRow.size(), 0,
                 "X9=\"extra\" ");
    text.replace(text.find("</rs:data>"), 0,
                 "<rs:Table id=\"X99\"><z:row A0000=\"x\"/></rs:Table>");
    test::WriteBytes(dir / "plain.xml", text);
    TPsnStru extended;
    extended.LoadFromFile(dir / "plain.xml", false);
    extended.SaveToFile(dir / "extended.vqdb", "B", true);
    Database().Execute("delete from A02");

    EXPECT_EQ(Restore(dir / "extended.vqdb").Message, "信息恢复成功！");
    EXPECT_EQ(Dump(), backedUp);
}

} // namespace
} // namespace osmir
