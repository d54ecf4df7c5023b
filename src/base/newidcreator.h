// Translations of identifiers received from another installation into fresh local ones, kept
// as named maps (one per key column) so that the same old value always gets the same new one.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace osmir {

// Where one map keeps its entries: old value to new value, the old values compared byte for byte.
class TIdMapEntries {
public:
    TIdMapEntries() = default;
    virtual ~TIdMapEntries() = default;
    TIdMapEntries(const TIdMapEntries&) = delete;
    TIdMapEntries& operator=(const TIdMapEntries&) = delete;

    // The entry of the old value; empty when it has none.
    virtual std::string Get(std::string_view oldValue) const = 0;
    // Overwrites the entry of the old value or adds it.
    virtual void Set(std::string_view oldValue, std::string_view newValue) = 0;
    virtual void Clear() = 0;
};

class TNewIdCreator {
public:
    using TEntriesFactory = std::function<std::unique_ptr<TIdMapEntries>()>;

    // Every map a hash table of `bucketCount` buckets in memory.
    explicit TNewIdCreator(std::size_t bucketCount);
    // Every map keeps its entries where `entries` makes them.
    explicit TNewIdCreator(TEntriesFactory entries);

    // Creates an empty map of that name unless one exists (names ignore letter case).
    void AddMap(std::string_view name);
    // Empties every map; the maps stay registered.
    void ClearMaps();

    struct Translation {
        // 0 no map of that name, 1 no entry for the old value, 2 entry found.
        int result = 0;
        // 0: the old value; 1: empty; 2: the entry.
        std::string newValue;
    };
    // An entry with an empty value counts as none.
    Translation Translate(std::string_view mapName, std::string_view oldValue) const;

    // 0 when no map of that name exists, `value` left as it was. Else 1, and `value` becomes
    // the entry for the old value, a fresh identifier (TStringHelper::NewId) stored for it
    // first when it has none.
    int TranslateOrCreate(std::string_view mapName, std::string_view oldValue, std::string& value);

    // Overwrites the entry for the old value or adds it; false when no map of that name exists.
    bool SetMapping(std::string_view mapName, std::string_view oldValue, std::string_view newValue);

private:
    struct CaseInsensitiveLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    TIdMapEntries* FindMap(std::string_view name);
    const TIdMapEntries* FindMap(std::string_view name) const;

    TEntriesFactory entries_;
    std::map<std::string, std::unique_ptr<TIdMapEntries>, CaseInsensitiveLess> maps_;
};

} // namespace osmir
