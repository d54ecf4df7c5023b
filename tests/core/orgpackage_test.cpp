// Organisation packages on a real database: the refusal while persons and organisations exist,
// the round trip, other kinds of package, and an import that fails leaving everything in place.
#include "datamodule/dtmsql.h"
#include "exchange/orgpackage.h"
#include "exchangefixture.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

using test::OrgRows;

// Writes and reads organisation packages against a scratch database and checks the stored rows,
// the messages and the working document. Import runs with scripted answers, so a test can say yes
// or no to the confirmation and look at the questions asked. A successful import replaces persons
// and organisations and marks the structure as received. An import that is refused, cancelled or
// fails must leave the dump as it was before the call. These three rows are the usual content of a
// package: a unit, an internal body and a group.
const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"},
                       {"001.001.001", "001.001", "办公室", "", "2"},
                       {"001.001.002", "001.001", "机关党委", "G1", "3"}};

class OrgPackage : public test::ExchangeTest {
protected:
    // Questions raised by the import land in answers.questions and are answered by answers.yes, so
    // no window is needed.
    TExchangeResult Import(const std::filesystem::path& file) {
        return TOrgPackage::Import(Module(), file, answers.Callbacks());
    }
    // One line per organisation, sorted by code, so the lists before an export and after an import
    // can be compared directly.
    std::vector<std::string> Orgs() {
        std::vector<std::string> rows;
        Database().QueryColumn("select B0111 || '|' || B0121 || '|' || B0101 || '|' || B0114 || "
                               "'|' || B0194 from B01 order by B0111",
                               rows);
        return rows;
    }
};

TEST_F(OrgPackage, ImportIsRefusedOnlyWhenPersonsAndOrganisationsBothExist) {
    // One file serves all four cases; what changes between them is the content of the database.
    const auto file = WritePackage("o.vqun", "N", kOrgs);
    struct Case {
        bool persons, orgs, refused;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false},
                          Case{false, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.persons) + std::to_string(c.orgs));
        // A case whose import succeeded leaves the package's organisations in B01, which would
        // count as existing data in the next one.
        Database().Execute("delete from A01");
        Database().Execute("delete from B01");
        if (c.persons) {
            AddPerson({test::NewKey(), "张三", "1", "001.001"});
        }
        if (c.orgs) {
            AddOrgs({{"001.001", "", "旧局", "R0", "1"}});
        }
        // Taken after the case's rows are in, so a refusal is measured against exactly this state.
        const std::string before = Dump();
        const TExchangeResult result = Import(file);
        EXPECT_EQ(result.Succeeded(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(result.Message, "当前系统中存在数据，无法导入机构，请先进行初始化！");
            EXPECT_EQ(Dump(), before);
        } else {
            EXPECT_EQ(result.Message, "机构数据包接收成功！");
            EXPECT_EQ(Count("A01"), 0) << "the import clears the persons too";
        }
    }
}

TEST_F(OrgPackage, ExportAndImportGiveBackTheOrganisationsAndMarkTheStructure) {
    AddOrgs(kOrgs);
    const std::vector<std::string> exported = Orgs();
    const TExchangeResult result = TOrgPackage::Export(Module(), dir / "o.vqun");
    EXPECT_EQ(result.Message, "机构信息生成成功！");
    Database().Execute("delete from B01");
    // The old organisation has the same code as the package's root but another name and unit code.
    // Had the import kept it or merged into it, the comparison with the exported rows would fail.
    // No persons exist, so the import is not refused.
    AddOrgs({{"001.001", "", "旧局", "R0", "1"}});

    EXPECT_EQ(Import(dir / "o.vqun").Message, "机构数据包接收成功！");
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0].Text, "接收机构数据包会清空当前库所有信息，您确认要接收吗？");
    EXPECT_EQ(Orgs(), exported);
    // The received mark is checked in the login table and in the working document, since both have
    // to say "1" after an import.
    EXPECT_EQ(Column("user_log", "LINKPERSON"), std::vector<std::string>{"1"});
    EXPECT_EQ(WorkingPsnStru().GetLinkPsn(), "1");
    // Three nodes are the package's organisations; the structure before the import had just one.
    EXPECT_EQ(CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Keep)->NodeCount(),
              3u);
    // Import mode must be off again once the import has returned.
    EXPECT_FALSE(ImportMode());
}

// The header names the sender as the organisation editor fills it when it opens: the first
// organisation and the link fields of the login table, whatever the document held before.
TEST_F(OrgPackage, ExportWritesTheSendersHeaderReadFromTheDatabase) {
    AddOrgs(kOrgs);
    Database().Execute("update user_log set LINKPERSON = '1', LINKTEL = '010-12345678'");
    TPsnStru& working = WorkingPsnStru();
    // These values differ from what the database holds, so a header filled from the working
    // document would fail the checks below.
    working.SetB0111("009");
    working.SetOrgName("旧局");
    working.SetLinkTel("0");
    ASSERT_TRUE(TOrgPackage::Export(Module(), dir / "o.vqun").Succeeded());

    // The file is read into a document of its own, so the values checked come from the package and
    // not from the working document.
    TPsnStru package;
    package.LoadFromFile(dir / "o.vqun", PackageForm::Compressed);
    EXPECT_EQ(package.GetFileType(), "N");
    EXPECT_EQ(package.GetB0111(), "001.001");
    EXPECT_EQ(package.GetOrgName(), "省局");
    EXPECT_EQ(package.GetOrgId(), "R1");
    EXPECT_EQ(package.GetB0194(), "1");
    EXPECT_EQ(package.GetLinkPsn(), "1");
    EXPECT_EQ(package.GetLinkTel(), "010-12345678");
}

TEST_F(OrgPackage, OtherKindsFailuresAndNoLeaveTheDatabaseAsItWas) {
    AddOrgs({{"001.001", "", "旧局", "R0", "1"}});
    struct Case {
        const char* what;
        std::filesystem::path file;
        const char* message;
        TExchangeStatus status;
        std::string cause;
    };
    const auto valid = WritePackage("o.vqun", "N", kOrgs);
    // The common end of the causes given for a package of the wrong kind. The text before it names
    // the file type found, for example "U" for a report package.
    const std::string needed = "; an organisation package (\"N\") is needed";
    const std::vector<Case> cases = {
        {"report", WritePackage("u.vqun", "U", kOrgs), "上报文件，不允许接收！",
         TExchangeStatus::Failed, "the package has the file type \"U\", a report package" + needed},
        {"backup", WritePackage("b.vqun", "B", kOrgs), "备份文件，不允许接收！",
         TExchangeStatus::Failed, "the package has the file type \"B\", a backup package" + needed},
        {"unknown", WritePackage("x.vqun", "X", kOrgs), "未知类型文件无法接收！",
         TExchangeStatus::Failed,
         "the package has the file type \"X\", a package of no known kind" + needed},
        {"missing", dir / "missing.vqun", "文件类型有问题，无法接收！", TExchangeStatus::Failed,
         "the package \"" + (dir / "missing.vqun").string() + "\" cannot be read\ncaused by: " +
             "无法打开文件 \"" + (dir / "missing.vqun").string() + "\": No such file or directory"},
        {"no", valid, "", TExchangeStatus::Cancelled, ""},
    };
    // Taken once for all cases, so a change left behind by one of them also shows in those after
    // it.
    const std::string before = Dump();
    // With the answer set to no, the unsuitable files still have to give Failed and not Cancelled.
    // Only the valid package gets as far as the user's no, which is no error and so has neither
    // message nor cause.
    answers.yes = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TExchangeResult result = Import(c.file);
        EXPECT_EQ(result.Status, c.status);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(result.Cause, c.cause);
        EXPECT_EQ(Dump(), before);
        // Import mode has to be off after a failure and after a cancelled import too, not just
        // after a success.
        EXPECT_FALSE(ImportMode());
    }

    // Clearing and insertion are one transaction: a failing insertion leaves the old structure.
    answers.yes = true;
    // The trigger lets the deletion of the old organisation through and aborts the first
    // insertion. The old row can therefore be back only because the whole transaction was rolled
    // back.
    Database().Execute("create trigger refuse_orgs before insert on B01 "
                       "begin select raise(abort, 'no organisations'); end");
    const TExchangeResult refused = Import(valid);
    EXPECT_EQ(refused.Message, "文件类型有问题，无法接收！");
    EXPECT_NE(refused.Cause.find("no organisations"), std::string::npos) << refused.Cause;
    EXPECT_EQ(Dump(), before);
}

// Each row would go in as it comes: two organisations of one code, or one without a parent.
TEST_F(OrgPackage, OrganisationCodesRepeatedOrNotOfSegmentsAreRefused) {
    AddOrgs({{"001.001", "", "旧局", "R0", "1"}});
    struct Case {
        OrgRows orgs;
        std::string cause;
    };
    // The first case repeats the code "001.001.001", and the cause names both organisations that
    // claim it. The second has a small "a" in its last segment, and the third has no code at all,
    // which counts as not made of segments.
    const std::vector<Case> cases = {
        {{kOrgs[0], kOrgs[1], {"001.001.001", "001.001", "机关党委", "G1", "3"}},
         "organisation \"机关党委\" (B0111 \"001.001.001\") refused: its code \"001.001.001\" "
         "is already that of organisation \"办公室\" (B0111 \"001.001.001\")"},
        {{kOrgs[0], {"001.001.a01", "001.001", "办公室", "", "2"}},
         "organisation \"办公室\" (B0111 \"001.001.a01\") refused: its code is not made of "
         "three-character segments of digits and capital letters joined by \".\""},
        {{kOrgs[0], {"", "001.001", "办公室", "", "2"}},
         "organisation \"办公室\" (B0111 \"\") refused: its code is not made of "
         "three-character segments of digits and capital letters joined by \".\""},
    };
    const std::string before = Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // The list would otherwise keep questions from an earlier case and blur the check that
        // none was asked.
        answers.questions.clear();
        const TExchangeResult result = Import(WritePackage("o.vqun", "N", c.orgs));
        EXPECT_EQ(result.Status, TExchangeStatus::Failed);
        EXPECT_EQ(result.Message, "文件类型有问题，无法接收！");
        EXPECT_EQ(result.Cause, c.cause);
        // The codes are checked before the user is asked, so nobody confirms clearing the database
        // for a package that cannot go in.
        EXPECT_TRUE(answers.questions.empty());
        EXPECT_EQ(Dump(), before);
    }
}

} // namespace
} // namespace osmir
