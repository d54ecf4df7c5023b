// A string-to-string map with a fixed number of buckets.
#include "base/hashtable.h"

#include "base/textcodec.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace osmir {

namespace {

std::uint32_t HashBytes(std::string_view bytes) {
    std::uint32_t h = 0;
    for (const char c : bytes) {
        h = std::rotl(h, 2) ^ static_cast<unsigned char>(c);
    }
    return h;
}

// The first item of the chain with the key, or null; const or not as the chain is.
template <typename Chain> auto FindItem(Chain& chain, std::string_view key) {
    const auto item = std::find_if(chain.begin(), chain.end(),
                                   [key](const THashItem& i) { return i.key == key; });
    return item == chain.end() ? nullptr : &*item;
}

} // namespace

THashTable::THashTable(std::size_t bucketCount) {
    if (bucketCount == 0) {
        throw std::invalid_argument("a hash table needs at least one bucket");
    }
    buckets_.resize(bucketCount);
}

std::uint32_t THashTable::Hash(std::string_view key) {
    // Keys are nearly always ASCII column values, whose GBK form is the same bytes.
    if (std::all_of(key.begin(), key.end(), [](char c) { return (c & 0x80) == 0; })) {
        return HashBytes(key);
    }
    try {
        return HashBytes(Utf8ToGbk(key));
    } catch (const ETextConversionError&) {
        return HashBytes(key);
    }
}

THashTable::Chain& THashTable::BucketOf(std::string_view key) {
    return buckets_[Hash(key) % buckets_.size()];
}

const THashTable::Chain& THashTable::BucketOf(std::string_view key) const {
    return buckets_[Hash(key) % buckets_.size()];
}

void THashTable::Add(std::string_view key, std::string_view value) {
    BucketOf(key).push_front(THashItem{std::string(key), std::string(value)});
}

std::string THashTable::Get(std::string_view key) const {
    const THashItem* item = FindItem(BucketOf(key), key);
    return item ? item->value : std::string();
}

bool THashTable::Modify(std::string_view key, std::string_view value) {
    THashItem* item = FindItem(BucketOf(key), key);
    if (item == nullptr) {
        return false;
    }
    item->value = value;
    return true;
}

void THashTable::Clear() {
    for (auto& chain : buckets_) {
        chain.clear();
    }
}

} // namespace osmir
