// The organisation types: their stored values and the editor's layout of each.
#include "org/orgtype.h"

#include <gtest/gtest.h>

namespace osmir::org {
namespace {

// Converts organisation types between the stored text, the enumeration and the zero-based item of
// the editor's choice, and checks which panels and edits each type shows. The stored text is the
// item plus one, so "1" belongs to item 0 and "3" to item 2, and the absence of a type has its own
// form in each direction.
TEST(OrgType, StoredValuesAreTheItemPlusOneAndAnythingElseIsNoType) {
    struct Case {
        std::string_view value;
        std::optional<OrgType> type;
    };
    for (const Case& c :
         {Case{"1", OrgType::LegalPersonUnit}, Case{"2", OrgType::InternalBody},
          Case{"3", OrgType::Group}, Case{"", std::nullopt}, Case{"0", std::nullopt},
          Case{"4", std::nullopt}, Case{"1a", std::nullopt}}) {
        SCOPED_TRACE(std::string(c.value));
        EXPECT_EQ(OrgTypeOfValue(c.value), c.type);
        // Texts without a type cannot be converted back: "4" and "1a" both give no type, whose
        // stored value is the empty text checked below.
        if (c.type) {
            EXPECT_EQ(OrgTypeValue(c.type), c.value);
            EXPECT_EQ(OrgTypeOfItem(ItemOfOrgType(c.type)), c.type);
        }
    }
    EXPECT_EQ(OrgTypeValue(std::nullopt), "");
    EXPECT_EQ(ItemOfOrgType(std::nullopt), -1);
    EXPECT_EQ(OrgTypeOfItem(-1), std::nullopt);
    // Items run from 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(OrgTypeOfItem(3), std::nullopt);
}

TEST(OrgType, EachTypeShowsItsPanelsAndEdits) {
    // Shared by the rows and count panels that a type does not use.
    const TPanelLayout collapsed{1, true, false};
    const TOrgTypeLayout unit = OrgTypeLayout(OrgType::LegalPersonUnit, false);
    EXPECT_EQ(unit.codeRow, (TPanelLayout{27, true, true}));
    EXPECT_TRUE(unit.unitCodeShown && unit.unitCodeCaptionShown);
    EXPECT_EQ(unit.unitCodeCaption, "★法人单位编码");
    EXPECT_TRUE(unit.shortNameAndLevelShown && unit.categoryShown);
    EXPECT_EQ(unit.regionRow, (TPanelLayout{28, true, true}));
    EXPECT_EQ(unit.currentCounts, (TPanelLayout{113, true, true}));
    EXPECT_EQ(unit.subOrgCounts, (TPanelLayout{122, true, true}));
    // The flag makes no difference to a unit, whose caption has its star either way. A group's
    // caption gains the star only when the flag is true.
    EXPECT_EQ(OrgTypeLayout(OrgType::LegalPersonUnit, true), unit);

    const TOrgTypeLayout body = OrgTypeLayout(OrgType::InternalBody, false);
    EXPECT_EQ(body.codeRow, collapsed);
    EXPECT_FALSE(body.unitCodeShown || body.unitCodeCaptionShown);
    EXPECT_TRUE(body.shortNameAndLevelShown);
    EXPECT_FALSE(body.categoryShown);
    EXPECT_EQ(body.regionRow, collapsed);
    EXPECT_EQ(body.currentCounts, (TPanelLayout{113, true, true}));
    EXPECT_EQ(body.subOrgCounts, collapsed);

    const TOrgTypeLayout group = OrgTypeLayout(OrgType::Group, false);
    EXPECT_EQ(group.codeRow, (TPanelLayout{27, true, true}));
    EXPECT_TRUE(group.unitCodeShown && group.unitCodeCaptionShown);
    EXPECT_EQ(group.unitCodeCaption, "机构分组编码");
    EXPECT_FALSE(group.shortNameAndLevelShown || group.categoryShown);
    EXPECT_EQ(group.regionRow, collapsed);
    EXPECT_EQ(group.currentCounts, collapsed);
    EXPECT_EQ(group.subOrgCounts, collapsed);
    EXPECT_EQ(OrgTypeLayout(OrgType::Group, true).unitCodeCaption, "★机构分组编码");
}

} // namespace
} // namespace osmir::org
