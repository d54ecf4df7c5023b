// The bucketed string map under the identifier translations.
#include "base/hashtable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace osmir {
namespace {

TEST(HashTable, HashRotatesLeftByTwoAndXorsTheGbkBytes) {
    const struct {
        const char* key;
        std::uint32_t hash;
    } cases[] = {
        {"", 0x0},
        {"a", 0x61},
        {"A0000", 0x4EF0},                    // 41 30 30 30 30
        {"ABCDEFGHIJKLMNOPQRST", 0x6396C944}, // long enough for bits to wrap around
        {"张三", 0x3ACD},                     // GBK D5 C5 C8 FD
        {"\xF0\x9F\x98\x80", 0x3710},         // no GBK form: its UTF-8 bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(THashTable::Hash(c.key), c.hash) << c.key;
    }
}

// One bucket puts every key into the same chain.
class HashTableTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(HashTableTest, AddGetModifyClear) {
    THashTable table(GetParam());
    EXPECT_EQ(table.Get("a"), "");
    EXPECT_FALSE(table.Modify("a", "1"));

    table.Add("a", "1");
    table.Add("A", "2");
    table.Add("张三", "3");
    EXPECT_EQ(table.Get("a"), "1");
    EXPECT_EQ(table.Get("A"), "2");
    EXPECT_EQ(table.Get("张三"), "3");
    EXPECT_EQ(table.Get("b"), "");

    table.Add("a", "newer"); // no look for the older item: the newer one is found first
    EXPECT_EQ(table.Get("a"), "newer");
    EXPECT_TRUE(table.Modify("a", "changed"));
    EXPECT_EQ(table.Get("a"), "changed");
    EXPECT_EQ(table.Get("A"), "2");

    table.Clear();
    EXPECT_EQ(table.Get("a"), "");
    EXPECT_EQ(table.Get("张三"), "");
    table.Add("a", "again");
    EXPECT_EQ(table.Get("a"), "again");
}

INSTANTIATE_TEST_SUITE_P(BucketCounts, HashTableTest, ::testing::Values(1u, 256u));

TEST(HashTable, NeedsABucket) {
    EXPECT_THROW(THashTable(0), std::invalid_argument);
}

} // namespace
} // namespace osmir
