// The organisation code table "B01" built from the database: its modes and pseudo nodes, the
// organisation nodes' attributes, and building on first request and again on request only.
#include "datamodule/orgcodetable.h"
#include "model/opencodestru.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

using test::InsertRow;

// Runs the real builder on a scratch database with its own table manager, so each test begins with
// no table built.
class OrgCodeTable : public ::testing::Test {
protected:
    void SetUp() override { InstallOrgCodeTable(codeTables, db.Module()); }

    // Derives the other columns from the code and the type, which lets expected values be read
    // off: code 001.001.002 with type 3 has the id "ID001.001.002" and the B0131 value "C3".
    void AddOrg(const std::string& code, const std::string& parent, const std::string& type) {
        InsertRow(db.Database(), "B01",
                  {{"B0111", code},
                   {"B0121", parent},
                   {"B0101", "机构" + code},
                   {"B0114", "ID" + code},
                   {"B0194", type},
                   {"B0131", "C" + type}});
    }

    // Each node as "code:caption:CanChoose".
    std::vector<std::string> Nodes(std::string_view mode) {
        // With Keep the first request for a mode builds its table and later ones return it as it
        // is, so rows must be inserted before the first call for that mode.
        const TOpenCodeTable* table = codeTables.GetTable("B01", mode, TableReload::Keep);
        std::vector<std::string> nodes;
        // A null table ends the loop at once and gives an empty list.
        for (std::size_t i = 0; table != nullptr && i < table->NodeCount(); ++i) {
            const TNodeInfos& node = table->GetNode(i);
            nodes.push_back(std::string(node.GetCode()) + ":" + std::string(node.GetCaption()) +
                            ":" + std::string(node.GetCanChoose()));
        }
        return nodes;
    }

    // Declared before the manager and so destroyed after it, because the installed builder works
    // on this database's module.
    test::ScratchDatabase db;
    TOpenCodeStru codeTables;
};

TEST_F(OrgCodeTable, EmptyDatabaseGivesOnlyTheModesPseudoNodes) {
    EXPECT_EQ(Nodes("2"), (std::vector<std::string>{"XXX:其他现职人员:1", "YYY:离退人员:1"}));
    EXPECT_EQ(Nodes("3"), (std::vector<std::string>{"XXX:其它单位:1"}));
    EXPECT_TRUE(Nodes("1").empty());
    EXPECT_TRUE(Nodes("").empty());

    const TNodeInfos* pseudo = codeTables.GetTable("B01", "2", TableReload::Keep)->FindNode("yyy");
    ASSERT_NE(pseudo, nullptr);
    EXPECT_EQ(pseudo->GetSupCode(), "");
    EXPECT_EQ(pseudo->GetAttr("B0194"), "1");
    EXPECT_EQ(pseudo->GetAttr("B0114"), "YYY");
    // The search code stays empty although B0114 is set; for an organisation it is the B0114
    // value.
    EXPECT_EQ(pseudo->GetSearchCode(), "");
}

TEST_F(OrgCodeTable, OrganisationsComeInCodeOrderBeforeThePseudoNodes) {
    // Inserted out of order on purpose, so the expected order must come from the code and not from
    // the insertion. Type 3 gives a node that cannot be chosen, types 1 and 2 ones that can.
    AddOrg("001.001.002", "001.001", "3");
    AddOrg("001.001", "", "1");
    AddOrg("001.001.001", "001.001", "2");
    EXPECT_EQ(Nodes("2"),
              (std::vector<std::string>{"001.001:机构001.001:1", "001.001.001:机构001.001.001:1",
                                        "001.001.002:机构001.001.002:0", "XXX:其他现职人员:1",
                                        "YYY:离退人员:1"}));

    TOpenCodeTable& persons = *codeTables.GetTable("B01", "1", TableReload::Keep);
    ASSERT_NE(persons.RootNode(), nullptr);
    EXPECT_EQ(persons.RootNode()->GetCode(), "001.001");
    const TNodeInfos& group = *persons.FindNode("001.001.002");
    EXPECT_EQ(group.Parent(), persons.RootNode());
    EXPECT_EQ(group.GetSearchCode(), "ID001.001.002");
    EXPECT_EQ(group.GetAttr("B0131"), "C3");
    // XXX follows the organisations and has no parent code either, so it displaces 001.001 as the
    // root node in this mode.
    EXPECT_EQ(codeTables.GetTable("B01", "3", TableReload::Keep)->RootNode()->GetCode(), "XXX");
}

TEST_F(OrgCodeTable, BuiltOnFirstRequestRebuiltOnRequestListenersTold) {
    TOpenCodeTable* table = codeTables.GetTable("B01", "2", TableReload::Keep);
    int redrawn = 0;
    // Captures a local by reference, so no rebuild may happen after the test body ends.
    table->AddListener(this, [&redrawn](TOpenCode&) { ++redrawn; });
    AddOrg("001.001", "", "1");

    EXPECT_EQ(codeTables.GetTable("B01", "2", TableReload::Keep), table);
    // Still just the two pseudo nodes: the new row is not seen until a rebuild is asked for.
    EXPECT_EQ(table->NodeCount(), 2u);
    EXPECT_EQ(redrawn, 0);

    EXPECT_EQ(codeTables.GetTable("B01", "2", TableReload::Rebuild), table);
    EXPECT_EQ(table->NodeCount(), 3u);
    EXPECT_EQ(redrawn, 1);
}

TEST_F(OrgCodeTable, EachModeIsTheTableUnderItsText) {
    const struct {
        OrgTableMode mode;
        const char* text;
    } modes[] = {{OrgTableMode::Captions, ""},
                 {OrgTableMode::Organisations, "1"},
                 {OrgTableMode::MainTree, "2"},
                 {OrgTableMode::Picker, "3"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.text);
        TOpenCodeTable* table = codeTables.GetOrgTable(m.mode, TableReload::Keep);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Name(), std::string("B01") + m.text);
        // The enumeration and the text must lead to one and the same table object, not to two
        // equal ones.
        EXPECT_EQ(codeTables.GetTable("B01", m.text, TableReload::Keep), table);
    }
}

TEST_F(OrgCodeTable, ReadFailureKeepsThePseudoNodes) {
    // Dropped before the first request for the table, since a finished one would be kept and
    // nothing read. The failed read must not reach the caller as an exception.
    db.Database().Execute("drop table B01");
    EXPECT_EQ(Nodes("3"), (std::vector<std::string>{"XXX:其它单位:1"}));
}

} // namespace
} // namespace osmir
