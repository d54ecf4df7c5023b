// The shipped code table file: every table loads, and the codes whose meaning the program
// relies on are there with their captions.
#include "model/opencodestru.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace osmir {
namespace {

class ShippedCodeTables : public ::testing::Test {
protected:
    ShippedCodeTables() { tables.LoadFixedTables(folder.Paths().CodeTableFile()); }

    const TOpenCodeTable& Table(std::string_view name) {
        const TOpenCodeTable* table = tables.GetTable(name, "", TableReload::Keep);
        if (table == nullptr) {
            ADD_FAILURE() << "no code table " << name;
            static const TOpenCodeTable empty("");
            return empty;
        }
        return *table;
    }

    test::TempProgramFolder folder;
    TOpenCodeStru tables;
};

TEST_F(ShippedCodeTables, EveryTableLoadsWithNodes) {
    ASSERT_GE(tables.Tables().size(), 30u);
    for (const TOpenCodeTable* table : tables.Tables()) {
        EXPECT_GT(table->NodeCount(), 0u) << table->Name();
        EXPECT_NE(table->Roots().size(), 0u) << table->Name();
    }
    EXPECT_EQ(tables.GetTable("B01", "", TableReload::Keep), nullptr);
}

TEST_F(ShippedCodeTables, CodesThatTheProgramReliesOnHaveTheirCaptions) {
    struct Case {
        std::string_view table, code;
        const char* caption; // none: only present
    };
    const Case cases[] = {
        {"GB2261A", "1", "男"}, // A0104, the default of a new person
        {"GB2261A", "2", "女"},
        {"GB4762", "01", "中共党员"}, // A0141A: joining date required for 01 and 02
        {"GB4762", "02", "预备党员"},
        {"GWLB", "01", "公务员、参照管理人员岗位"}, // A0222, the default post category
        {"RYLB", "1", "综合管理类公务员"},          // A0160, the default personnel category
        {"KHJG", "1", "优秀"},                      // A6103, the assessment dialog's results
        {"KHJG", "2", "称职"},
        {"KHJG", "3", "合格"},
        {"KHJG", "4", "基本称职"},
        {"KHJG", "5", "基本合格"},
        {"KHJG", "6", "不称职"},
        {"KHJG", "7", "不合格"},
        {"KHJG", "8", "不定等次（试用期）"},
        {"KHJG", "9", "不定等次"},
        {"JGLX", "1", "法人单位"}, // B0194
        {"JGLX", "2", "内设机构"},
        {"JGLX", "3", "机构分组"},
        {"SF", "1", "是"}, // A0201D and the yes/no cells
        {"SF", "0", "否"},
        {"JYLB", "1", "全日制"}, // A0837
        {"JYLB", "2", "在职"},
        {"RYZT", "1", nullptr},    // A0163: serving
        {"RYZT", "2", nullptr},    // retired
        {"JGLB", "1001", nullptr}, // B0131: categories with typed post names
        {"JGLB", "1002", nullptr},
        {"JGLB", "1003", nullptr},
        {"JGLB", "1004", nullptr},
        {"JGLB", "36", nullptr},
        {"JGLB", "37", nullptr},
    };
    for (const auto& c : cases) {
        const TNodeInfos* node = Table(c.table).FindNode(c.code);
        ASSERT_NE(node, nullptr) << c.table << " " << c.code;
        if (c.caption != nullptr) {
            EXPECT_EQ(node->GetCaption(), c.caption) << c.table << " " << c.code;
        }
    }
}

TEST_F(ShippedCodeTables, CaptionsSitUnderTheCodesTheirRulesExpect) {
    struct Case {
        std::string_view table, caption, codePrefix;
    };
    const Case cases[] = {
        {"GB4762", "九三学社", ""}, // shortened to 九三 in party summaries
        {"JCDM", "记三等功", "01"}, // rewards begin with 01
        {"JCDM", "警告", "02"},     // punishments with 02
    };
    for (const auto& c : cases) {
        const TOpenCodeTable& table = Table(c.table);
        const TNodeInfos* found = nullptr;
        for (std::size_t index = 0; index < table.NodeCount() && found == nullptr; ++index) {
            if (table.GetNode(index).GetCaption() == c.caption) {
                found = &table.GetNode(index);
            }
        }
        ASSERT_NE(found, nullptr) << c.table << " " << c.caption;
        EXPECT_TRUE(found->GetCode().starts_with(c.codePrefix)) << c.caption;
    }
    const TOpenCodeTable& rewards = Table("JCDM");
    for (std::size_t index = 0; index < rewards.NodeCount(); ++index) {
        const std::string_view code = rewards.GetNode(index).GetCode();
        EXPECT_TRUE(code.starts_with("01") || code.starts_with("02")) << code;
    }
}

} // namespace
} // namespace osmir
