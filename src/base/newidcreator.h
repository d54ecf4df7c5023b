// Translations of identifiers received from another installation into fresh local ones, kept
// as named maps (one per key column) so that the same old value always gets the same new one.
#pragma once

#include "base/hashtable.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace osmir {

class TNewIdCreator {
public:
    // Every map gets `bucketCount` buckets.
    explicit TNewIdCreator(std::size_t bucketCount);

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

    THashTable* FindMap(std::string_view name);
    const THashTable* FindMap(std::string_view name) const;

    std::size_t bucketCount_;
    std::map<std::string, THashTable, CaseInsensitiveLess> maps_;
};

} // namespace osmir
