// The code table manager: keys, the organisation table's builder, tables filled by callers.
#include "base/fileio.h"
#include "base/processwide.h"
#include "model/opencodestru.h"
#include "stream/edmeminifile.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace osmir {
namespace {

// The code table file: compressed INI text, one section per table.
void WriteCodeTableFile(const std::filesystem::path& file, std::string_view iniText) {
    // The plain text goes to a neighbour of the target, such as encode.db.ini, so the INI class
    // can read it from disk and save it compressed under the real name.
    const std::filesystem::path plain = file.string() + ".ini";
    WriteWholeFile(plain, iniText);
    TEDMemIniFile(plain, false).SaveToFile(file, true);
}

// The text mixes line endings and holds a comment, a blank line and spaces around a section name
// and a key, all of which loading must cope with. The last section repeats the first name in
// another case, so two tables are expected and the first keeps its two nodes.
TEST(CodeTableManager, LoadsEverySectionOfTheCodeTableFileAsATable) {
    const test::TempDir dir;
    WriteCodeTableFile(dir / "encode.db", "; sex\r\n"
                                          "[ GB2261A ]\r\n"
                                          "  1 = `男|1\r\n"
                                          "2=`女|1\r\n"
                                          "\r\n"
                                          "[JCDM]\n"
                                          "01=`奖励|0\n"
                                          "0101=01`嘉奖|1\n"
                                          "[gb2261a]\n"
                                          "9=`ignored|1\n");
    TOpenCodeStru tables;
    tables.LoadFixedTables(dir / "encode.db");
    // Asserted because the next two lines index the list directly.
    ASSERT_EQ(tables.Tables().size(), 2u);
    EXPECT_EQ(tables.Tables()[0]->Name(), "GB2261A");
    EXPECT_EQ(tables.Tables()[1]->Name(), "JCDM");

    const TOpenCodeTable* sex = tables.GetTable("GB2261A", "", TableReload::Keep);
    ASSERT_NE(sex, nullptr);
    ASSERT_EQ(sex->NodeCount(), 2u);
    EXPECT_EQ(sex->GetNode(0).GetCode(), "1");
    EXPECT_EQ(sex->GetNode(0).GetCaption(), "男");
    EXPECT_EQ(sex->GetNode(1).GetCaption(), "女");
    const TOpenCodeTable* rewards = tables.GetTable("JCDM", "", TableReload::Keep);
    ASSERT_NE(rewards, nullptr);
    ASSERT_NE(rewards->FindNode("0101"), nullptr);
    // Loading must also link the nodes, since 0101 names 01 as its parent code.
    EXPECT_EQ(rewards->FindNode("0101")->Parent(), rewards->FindNode("01"));
}

TEST(CodeTableManager, TheProgramTablesAreThoseOfTheirOwnerAndAMissingFileGivesNone) {
    const test::TempDir dir;
    WriteCodeTableFile(dir / "encode.db", "[GB2261A]\n1=`男|1\n");
    // No ProcessWide owner exists yet, and the accessor is expected to throw rather than create
    // tables by itself.
    EXPECT_THROW(CodeTables(), std::logic_error);
    {
        // The inner block ends this owner's life before the next one is created, so the two never
        // exist side by side.
        const ProcessWide<TOpenCodeStru> tables(dir / "encode.db");
        EXPECT_NE(CodeTables().GetTable("GB2261A", "", TableReload::Keep), nullptr);
    }
    const ProcessWide<TOpenCodeStru> tables(dir / "missing.db");
    // A file that does not exist is no error: the owner is constructed normally and simply holds
    // no tables.
    EXPECT_TRUE(CodeTables().Tables().empty());
    EXPECT_EQ(CodeTables().GetTable("GB2261A", "", TableReload::Keep), nullptr);
}

TEST(CodeTableManager, FixedTablesAreFoundUnderNamePlusModeRegardlessOfCase) {
    TOpenCodeStru tables;
    tables.AddFixedTable("GB2261A", {"1=`男|1", "2=`女|1"});
    tables.AddFixedTable("ZB01", {"1=`x|1"});
    tables.AddFixedTable("gb2261a", {"9=`second section|1"}); // a second section is ignored

    // Name and mode are joined into one key, so "GB2261" with the mode "A" reaches the same table
    // as "GB2261A" with none. The first pair is spelled out to give the whole braced list its
    // element type.
    for (const auto& [name, mode] : {std::pair{"GB2261A", ""}, {"gb2261a", ""}, {"GB2261", "A"}}) {
        const TOpenCodeTable* table = tables.GetTable(name, mode, TableReload::Keep);
        ASSERT_NE(table, nullptr) << name << mode;
        EXPECT_EQ(table->Name(), "GB2261A");
        EXPECT_EQ(table->NodeCount(), 2u);
    }
    // For a fixed table Rebuild must hand back the same object, so pointers held by callers stay
    // valid.
    EXPECT_EQ(tables.GetTable("GB2261A", "", TableReload::Rebuild),
              tables.GetTable("GB2261A", "", TableReload::Keep));
    // The joined key is "GB2261A1", which no table has; there is no fallback to the name without
    // the mode.
    EXPECT_EQ(tables.GetTable("GB2261A", "1", TableReload::Keep), nullptr);
    EXPECT_EQ(tables.GetTable("ZB99", "", TableReload::Keep), nullptr);
    // The two failed lookups above must not leave new tables behind.
    EXPECT_EQ(tables.Tables().size(), 2u);
}

TEST(CodeTableManager, OrganisationTableIsBuiltPerModeByTheInstalledBuilder) {
    TOpenCodeStru tables;
    // Without a builder the organisation table cannot be made, and the request gives null.
    EXPECT_EQ(tables.GetTable("B01", "1", TableReload::Keep), nullptr);

    std::vector<std::string> builds;
    tables.SetOrgTableBuilder([&](std::string_view mode, pugi::xml_node root) {
        builds.emplace_back(mode);
        // Holds for a rebuild as well as for the first build. If the earlier elements stayed, mode
        // 2 would have four nodes after its rebuild instead of two.
        EXPECT_FALSE(root.first_child()) << "the builder starts from an empty table";
        pugi::xml_node item = root.append_child("item");
        item.append_attribute("Code").set_value("001");
        item.append_attribute("CanChoose").set_value("1");
        if (mode == "2") {
            root.append_child("node").append_attribute("Code").set_value("XXX");
        }
    });
    TOpenCodeTable* mode2 = tables.GetTable("B01", "2", TableReload::Keep);
    ASSERT_NE(mode2, nullptr);
    EXPECT_EQ(mode2->Name(), "B012");
    EXPECT_EQ(mode2->NodeCount(), 2u);
    EXPECT_EQ(tables.GetTable("B01", "2", TableReload::Keep), mode2);
    // The second request with Keep returned the finished table without calling the builder again.
    EXPECT_EQ(builds, (std::vector<std::string>{"2"}));

    int redraws = 0;
    // Registered on the table object, so it survives the rebuild only because that keeps the
    // object and replaces its content.
    mode2->AddListener(&redraws, [&](TOpenCode&) { ++redraws; });
    EXPECT_EQ(tables.GetTable("B01", "2", TableReload::Rebuild), mode2);
    EXPECT_EQ(mode2->NodeCount(), 2u);
    EXPECT_EQ(redraws, 1);

    const TOpenCodeTable* mode1 = tables.GetTable("B01", "1", TableReload::Keep);
    ASSERT_NE(mode1, nullptr);
    EXPECT_NE(mode1, mode2);
    EXPECT_EQ(mode1->NodeCount(), 1u);
    // The first build of mode 2, its rebuild, then the first build of mode 1. Rebuilding one mode
    // does not touch the others.
    EXPECT_EQ(builds, (std::vector<std::string>{"2", "2", "1"}));
}

TEST(CodeTableManager, CustomTablesAreFilledByTheirCaller) {
    TOpenCodeStru tables;
    // With no filler given, an unknown key yields null and no table is created.
    EXPECT_EQ(tables.GetCustomTable("match"), nullptr);

    const auto addNode = [](std::string_view key, pugi::xml_node root) {
        EXPECT_EQ(key, "match");
        pugi::xml_node item = root.append_child("item");
        item.append_attribute("Code").set_value("001");
        item.append_attribute("CanChoose").set_value("1");
    };
    TOpenCodeTable* table = tables.GetCustomTable("match", addNode);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->NodeCount(), 1u);
    EXPECT_EQ(tables.GetCustomTable("MATCH"), table);
    // Custom tables share the key space of the other tables, so GetTable finds them too.
    EXPECT_EQ(tables.GetTable("match", "", TableReload::Keep), table);

    // A second fill adds to what the table holds.
    EXPECT_EQ(tables.GetCustomTable("match", addNode), table);
    EXPECT_EQ(table->NodeCount(), 2u);

    // A failing filler: the table is still rebuilt from the elements it holds.
    EXPECT_THROW(tables.GetCustomTable("match",
                                       [](std::string_view, pugi::xml_node root) {
                                           // Removes the two nodes' elements before failing. The
                                           // count of 0 below therefore proves that the rebuild
                                           // ran in spite of the exception; without it the table
                                           // would still show 2.
                                           root.remove_children();
                                           throw std::runtime_error("read error");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(table->NodeCount(), 0u);
}

} // namespace
} // namespace osmir
