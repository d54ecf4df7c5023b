// Translating received identifiers into fresh local ones through named maps.
#include "base/newidcreator.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace osmir {
namespace {

// Tests a translator that keeps named maps from received identifiers to local ones. Translate only
// looks up and answers 0 for an unregistered map, 1 for a missing entry and 2 for a hit.
// TranslateOrCreate fills a missing entry with a new identifier, SetMapping stores a given one,
// and ClearMaps drops the entries. The fixture registers two maps first, because no other call
// here creates a map.
class NewIdCreatorTest : public ::testing::Test {
protected:
    NewIdCreatorTest() {
        creator.AddMap("A0000");
        creator.AddMap("B0111_New");
    }

    // The identifier TranslateOrCreate gives the old value in map A0000.
    std::string Fresh(const std::string& oldValue) {
        std::string value = "unchanged";
        // The answer is 1 both when an identifier is created and when an existing one is returned.
        EXPECT_EQ(creator.TranslateOrCreate("A0000", oldValue, value), 1);
        return value;
    }

    TNewIdCreator creator{256};
};

bool IsId(const std::string& text) {
    // Upper-case hex digits in groups of 8, 4, 4, 4 and 12; regex_match demands the whole text, so
    // braces around it would fail.
    return std::regex_match(text, std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
}

TEST_F(NewIdCreatorTest, TranslateTellsMissingMapsFromMissingEntries) {
    const auto unregistered = creator.Translate("A0600", "OLD");
    EXPECT_EQ(unregistered.result, 0);
    // An unregistered map hands the old value back, while a missing entry gives an empty text, so
    // the result must be checked before the value is used.
    EXPECT_EQ(unregistered.newValue, "OLD");

    const auto noEntry = creator.Translate("A0000", "OLD");
    EXPECT_EQ(noEntry.result, 1);
    EXPECT_EQ(noEntry.newValue, "");

    EXPECT_TRUE(creator.SetMapping("B0111_New", "001.002", "001.007"));
    const auto found = creator.Translate("B0111_New", "001.002");
    EXPECT_EQ(found.result, 2);
    EXPECT_EQ(found.newValue, "001.007");
}

TEST_F(NewIdCreatorTest, TranslateOrCreateGivesEachOldValueOneFreshId) {
    const std::string first = Fresh("P1");
    EXPECT_TRUE(IsId(first)) << first;
    EXPECT_EQ(Fresh("P1"), first);
    // Two old values must not share one identifier, or their records would merge.
    const std::string second = Fresh("P2");
    EXPECT_NE(second, first);
    EXPECT_EQ(creator.Translate("A0000", "P1").newValue, first);
    EXPECT_EQ(creator.Translate("A0000", "P2").result, 2);
}

TEST_F(NewIdCreatorTest, TranslateOrCreateOnAnUnregisteredMapLeavesTheValue) {
    std::string value = "caller's";
    EXPECT_EQ(creator.TranslateOrCreate("A0101", "old", value), 0);
    // On the answer 0 the output argument is not written, so the caller's text survives.
    EXPECT_EQ(value, "caller's");
}

TEST_F(NewIdCreatorTest, KeysAreCaseSensitiveMapNamesAreNot) {
    const std::string lower = Fresh("abc");
    const std::string upper = Fresh("ABC");
    // Old values differing only in case are separate records and must stay so.
    EXPECT_NE(lower, upper);
    EXPECT_EQ(creator.Translate("a0000", "abc").newValue, lower);
    creator.AddMap("a0000"); // the same map: its entries stay
    EXPECT_EQ(creator.Translate("A0000", "ABC").newValue, upper);
}

TEST_F(NewIdCreatorTest, EmptyOldValueIsAKeyOfItsOwn) {
    const std::string forEmpty = Fresh("");
    EXPECT_TRUE(IsId(forEmpty));
    EXPECT_EQ(Fresh(""), forEmpty);
    EXPECT_NE(Fresh("x"), forEmpty);
}

TEST_F(NewIdCreatorTest, SetMappingOverwritesOneEntry) {
    // SetMapping refuses an unknown map instead of adding it.
    EXPECT_FALSE(creator.SetMapping("A0000_Cancel", "P1", "1"));
    EXPECT_TRUE(creator.SetMapping("A0000", "P1", "N1"));
    EXPECT_TRUE(creator.SetMapping("A0000", "P1", "N2"));
    EXPECT_EQ(creator.Translate("A0000", "P1").newValue, "N2");
    // Were a second item for P1 left behind, it would come back once the first was emptied.
    EXPECT_TRUE(creator.SetMapping("A0000", "P1", ""));
    EXPECT_EQ(creator.Translate("A0000", "P1").result, 1);
    // An emptied entry counts as none and gets a fresh identifier.
    EXPECT_TRUE(IsId(Fresh("P1")));
}

TEST_F(NewIdCreatorTest, ClearMapsKeepsTheMapsRegistered) {
    const std::string before = Fresh("P1");
    creator.SetMapping("B0111_New", "001", "002");
    creator.ClearMaps();
    // The answer 1 instead of 0 shows that the map is still registered and only its entries are
    // gone.
    EXPECT_EQ(creator.Translate("A0000", "P1").result, 1);
    EXPECT_EQ(creator.Translate("B0111_New", "001").result, 1);
    // After clearing, the same old value gets another identifier, so callers must not clear in the
    // middle of related records.
    EXPECT_NE(Fresh("P1"), before);
}

} // namespace
} // namespace osmir
