// Identifier maps kept in a private temporary database: the entries a receive's maps hold, as
// the maps in memory hold them.
#include "base/newidcreator.h"
#include "sqlite/sqliteidmaps.h"

#include <gtest/gtest.h>

#include <string>

namespace osmir {
namespace {

using namespace std::string_literals;

class SQLiteIdMaps : public ::testing::Test {
protected:
    SQLiteIdMaps() {
        creator.AddMap("A0000");
        creator.AddMap("A0200");
    }

    TSQLiteIdMaps maps;
    TNewIdCreator creator{[this] { return maps.NewMap(); }};
};

TEST_F(SQLiteIdMaps, OldValuesAreKeysByteForByteInTheirOwnMap) {
    // Keys differing in letter case, by a zero byte or by nothing at all are keys of their own.
    for (const std::string& key : {"abc"s, "ABC"s, ""s, "a\0b"s, "a"s, "张三"s}) {
        EXPECT_TRUE(creator.SetMapping("A0000", key, "new " + key));
    }
    EXPECT_TRUE(creator.SetMapping("A0200", "abc", "post"));
    for (const std::string& key : {"abc"s, "ABC"s, ""s, "a\0b"s, "a"s, "张三"s}) {
        const auto translated = creator.Translate("A0000", key);
        EXPECT_EQ(translated.result, 2) << key;
        EXPECT_EQ(translated.newValue, "new " + key);
    }
    EXPECT_EQ(creator.Translate("a0200", "abc").newValue, "post");
    EXPECT_EQ(creator.Translate("A0200", "ABC").result, 1);
}

TEST_F(SQLiteIdMaps, AnEntryIsOverwrittenAndAFreshOneKept) {
    std::string first;
    ASSERT_EQ(creator.TranslateOrCreate("A0000", "R1", first), 1);
    std::string again = "unchanged";
    creator.TranslateOrCreate("A0000", "R1", again);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first.size(), 36u);

    creator.SetMapping("A0000", "R1", "replaced");
    EXPECT_EQ(creator.Translate("A0000", "R1").newValue, "replaced");
    // An empty value counts as no entry, as in memory.
    creator.SetMapping("A0000", "R1", "");
    EXPECT_EQ(creator.Translate("A0000", "R1").result, 1);
}

TEST_F(SQLiteIdMaps, ClearingEmptiesEveryMapAndTheyStayUsable) {
    EXPECT_EQ(creator.Translate("A0000", "R1").result, 1) << "nothing entered yet";
    creator.ClearMaps();
    creator.SetMapping("A0000", "R1", "one");
    creator.SetMapping("A0200", "P1", "two");
    creator.ClearMaps();
    EXPECT_EQ(creator.Translate("A0000", "R1").result, 1);
    EXPECT_EQ(creator.Translate("A0200", "P1").result, 1);
    creator.SetMapping("A0200", "P1", "three");
    EXPECT_EQ(creator.Translate("A0200", "P1").newValue, "three");
}

} // namespace
} // namespace osmir
