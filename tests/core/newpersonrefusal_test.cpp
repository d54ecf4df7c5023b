// A new person is refused until the organisation table holds an organisation; the pseudo
// organisations of the main tree do not count.
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "model/opencodestru.h"
#include "model/orgtablemode.h"
#include "shell/newpersonrefusal.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace osmir {
namespace {

TEST(NewPersonRefusal, RefusesUntilAnOrganisationExists) {
    const test::TempProgramFolder folder;
    const auto model = StartProgramModel(folder.Paths());
    // The main tree shows its pseudo organisations without any organisation.
    ASSERT_NE(CodeTables().GetOrgTable(OrgTableMode::MainTree, TableReload::Rebuild)->NodeCount(),
              0U);
    EXPECT_EQ(shell::NewPersonRefusal(CodeTables()),
              std::optional<std::string>("请先在机构维护中建立机构！"));

    test::InsertRow(dtmSQL().Database(), "B01",
                    {{"B0111", "001.001"}, {"B0101", "总局"}, {"B0194", "1"}, {"SORTID", "1"}});
    CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Rebuild);
    EXPECT_EQ(shell::NewPersonRefusal(CodeTables()), std::nullopt);
}

} // namespace
} // namespace osmir
