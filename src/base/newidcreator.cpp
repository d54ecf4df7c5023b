// Translations of received identifiers into fresh local ones, kept as named maps.
#include "base/newidcreator.h"

#include "base/hashtable.h"
#include "base/stringhelper.h"

#include <algorithm>
#include <utility>

namespace osmir {

namespace {

// Named maps sit in maps_ behind the TIdMapEntries interface, and translating or setting an entry
// first goes through FindMap, which gives null for a name that AddMap has not registered. The
// stored factory makes the entries of a new map, so the same translation code runs over the
// in-memory hash table here or over storage that a caller supplies. Map names are compared without
// regard to ASCII letter case, while old values reach the entries unchanged.
char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

class THashTableEntries final : public TIdMapEntries {
public:
    explicit THashTableEntries(std::size_t bucketCount) : table_(bucketCount) {}

    std::string Get(std::string_view oldValue) const override { return table_.Get(oldValue); }
    // The first item with the key changes, or a new one is added.
    void Set(std::string_view oldValue, std::string_view newValue) override {
        // Add never looks for an existing item, so trying Modify first keeps one item per key;
        // otherwise each change would lengthen the chain.
        if (!table_.Modify(oldValue, newValue)) {
            table_.Add(oldValue, newValue);
        }
    }
    void Clear() override { table_.Clear(); }

private:
    THashTable table_;
};

} // namespace

bool TNewIdCreator::CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldCase(x) < FoldCase(y); });
}

// The count is only captured here: 0 makes AddMap throw std::invalid_argument when it creates a
// map, not this constructor.
TNewIdCreator::TNewIdCreator(std::size_t bucketCount)
    : TNewIdCreator([bucketCount] { return std::make_unique<THashTableEntries>(bucketCount); }) {}

TNewIdCreator::TNewIdCreator(TEntriesFactory entries) : entries_(std::move(entries)) {}

void TNewIdCreator::AddMap(std::string_view name) {
    if (!FindMap(name)) {
        maps_.emplace(std::string(name), entries_());
    }
}

void TNewIdCreator::ClearMaps() {
    for (auto& [name, map] : maps_) {
        map->Clear();
    }
}

TNewIdCreator::Translation TNewIdCreator::Translate(std::string_view mapName,
                                                    std::string_view oldValue) const {
    const TIdMapEntries* map = FindMap(mapName);
    if (!map) {
        return Translation{0, std::string(oldValue)};
    }
    std::string value = map->Get(oldValue);
    const int result = value.empty() ? 1 : 2;
    return Translation{result, std::move(value)};
}

int TNewIdCreator::TranslateOrCreate(std::string_view mapName, std::string_view oldValue,
                                     std::string& value) {
    TIdMapEntries* map = FindMap(mapName);
    if (!map) {
        return 0;
    }
    std::string entry = map->Get(oldValue);
    // An entry that SetMapping stored as empty also lands here and is replaced by a fresh
    // identifier.
    if (entry.empty()) {
        entry = TStringHelper::NewId();
        map->Set(oldValue, entry);
    }
    // Assigned last, so oldValue may be a view into value: Get and Set have already read it.
    value = std::move(entry);
    return 1;
}

bool TNewIdCreator::SetMapping(std::string_view mapName, std::string_view oldValue,
                               std::string_view newValue) {
    TIdMapEntries* map = FindMap(mapName);
    if (!map) {
        return false;
    }
    map->Set(oldValue, newValue);
    return true;
}

TIdMapEntries* TNewIdCreator::FindMap(std::string_view name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the const lookup, on a non-const this
    return const_cast<TIdMapEntries*>(std::as_const(*this).FindMap(name));
}

const TIdMapEntries* TNewIdCreator::FindMap(std::string_view name) const {
    const auto map = maps_.find(name);
    return map == maps_.end() ? nullptr : map->second.get();
}

} // namespace osmir
