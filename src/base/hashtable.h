// A string-to-string map with a fixed number of buckets, each a chain of items searched from
// the most recently added one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {

struct THashItem {
    std::string key;
    std::string value;
};

class THashTable {
public:
    // Throws std::invalid_argument for a bucket count of 0.
    explicit THashTable(std::size_t bucketCount);

    // h = 0, then for each byte b of the key's GBK form h = rotl32(h, 2) xor b. A key GBK
    // cannot hold is hashed over its UTF-8 bytes.
    static std::uint32_t Hash(std::string_view key);

    // Puts a new item at the head of the key's chain without looking for an existing one.
    void Add(std::string_view key, std::string_view value);
    // The value of the first item whose key equals `key` exactly; empty when there is none.
    std::string Get(std::string_view key) const;
    // Overwrites the value of the first item with the key; false when there is none.
    bool Modify(std::string_view key, std::string_view value);
    // Removes every item.
    void Clear();

private:
    using Chain = std::forward_list<THashItem>;
    Chain& BucketOf(std::string_view key);
    const Chain& BucketOf(std::string_view key) const;

    std::vector<Chain> buckets_;
};

} // namespace osmir
