// The organisation packages as the editor writes and reads them: the organisation on screen is
// loaded back after an export, the import is refused only while persons and organisations both
// exist, and an exported tree comes back whole.
#include "org/orgeditorpackages.h"

#include "exchange/orgpackage.h"
#include "orgeditorfixture.h"

#include <gtest/gtest.h>

namespace osmir::org {
namespace {

using OrgEditorPackages = test::OrgEditorTest;

// Takes the editor's export and import through a package file and watches two things: the rows in
// B01 and the record set the editor shows. An export may name the organisation on screen, which is
// then the one row left in the set. An import replaces the stored organisations, or is refused and
// leaves both the database and the set as they were. The tests export this tree first and import
// the same file afterwards.
const test::OrgRows kTree = {{"001.001", "", "省局", "R1", "1"},
                             {"001.001.001", "001.001", "办公室", "", "2"},
                             {"001.001.002", "001.001", "机关党委", "G1", "3"}};

// Joins the compared columns of each organisation into one line. The "|" keeps empty columns
// apart, and the order by code makes two lists comparable whatever order the rows were stored in.
std::vector<std::string> OrgLines(TSQLiteDatabase& database) {
    std::vector<std::string> rows;
    database.QueryColumn("select B0111 || '|' || B0121 || '|' || B0101 || '|' || B0114 || '|' || "
                         "B0194 from B01 order by B0111",
                         rows);
    return rows;
}

TEST_F(OrgEditorPackages, AnExportKeepsTheOrganisationOnScreenAndComesBackWhole) {
    AddOrgs(kTree);
    const std::vector<std::string> exported = OrgLines(Database());
    const TExchangeResult written =
        ExportOrganisations(Module(), dir / "o.vqun", std::string("001.001.001"));
    EXPECT_EQ(written.Message, "机构信息生成成功！");
    ASSERT_EQ(Orgs().RowCount(), 1);
    EXPECT_EQ(Orgs().FieldByName("B0111").GetValue(), "001.001.001");

    // With B01 emptied, the rows found after the import can only come from the package. The person
    // added next does not block the import, because no organisation is left beside it.
    Database().Execute("delete from B01");
    AddPerson({test::NewKey(), "张三", "1", "XXX"});
    const TExchangeResult received =
        ImportOrganisations(Module(), dir / "o.vqun", answers.Callbacks());
    EXPECT_EQ(received.Message, "机构数据包接收成功！") << received.Cause;
    EXPECT_EQ(OrgLines(Database()), exported);
    EXPECT_EQ(Count("A01"), 0);
    EXPECT_EQ(Orgs().RowCount(), 0) << "the editor's set was emptied";
}

TEST_F(OrgEditorPackages, ImportIsRefusedOnlyWhilePersonsAndOrganisationsBothExist) {
    AddOrgs(kTree);
    ASSERT_TRUE(ExportOrganisations(Module(), dir / "o.vqun", std::nullopt).Succeeded());
    EXPECT_EQ(Orgs().RowCount(), 3) << "without an organisation on screen the set keeps all";
    struct Case {
        bool persons, orgs, refused;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false},
                          Case{false, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.persons) + std::to_string(c.orgs));
        // Both tables are emptied for each case, since an import that succeeded in the case before
        // has left three organisations behind.
        Database().Execute("delete from A01");
        Database().Execute("delete from B01");
        if (c.persons) {
            AddPerson({test::NewKey(), "张三", "1", "XXX"});
        }
        if (c.orgs) {
            AddOrgs({{"001.001", "", "旧局", "R0", "1"}});
        }
        // Fills the editor's set from the database as this case has it, so that a refusal can be
        // seen to keep the one row of the old organisation.
        ASSERT_TRUE(Module().LoadOrgSet(""));
        const std::string before = Dump();
        // The refusal is asked for on its own before the import runs, so the check and the import
        // must agree in all four combinations.
        EXPECT_EQ(TOrgPackage::ImportRefusal(Module()).has_value(), c.refused);
        const TExchangeResult result =
            ImportOrganisations(Module(), dir / "o.vqun", answers.Callbacks());
        if (c.refused) {
            EXPECT_EQ(result.Message, "当前系统中存在数据，无法导入机构，请先进行初始化！");
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(Orgs().RowCount(), 1) << "a refusal leaves the editor's set alone";
        } else {
            EXPECT_TRUE(result.Succeeded()) << result.Cause;
            EXPECT_EQ(OrgLines(Database()).size(), 3u);
        }
    }
}

} // namespace
} // namespace osmir::org
