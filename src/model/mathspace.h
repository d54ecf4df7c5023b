// The search space of one code table: result lists under search keys. Entry 0 has the empty key
// and holds every node that can be chosen; the further entries cache one-character searches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {

class TNodeInfos;

// One search result: the node and its code.
struct TCodeMatch {
    std::string Code;
    TNodeInfos* Node = nullptr;
};
using TCodeMatches = std::vector<TCodeMatch>;

class TMathSpace {
public:
    TMathSpace();

    // Back to an empty entry 0 and no cached searches.
    void Clear();

    const TCodeMatches& All() const { return entries_.front().List; }
    void SetAll(TCodeMatches list);

    // The list stored under the key (letter case ignored), or none.
    const TCodeMatches* Find(std::string_view key) const;
    // The list of the first cached key that occurs in the text, else entry 0.
    const TCodeMatches& CandidatesFor(std::string_view text) const;
    void Add(std::string key, TCodeMatches list);

    // Entry 0 included.
    std::size_t EntryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::string Key;
        TCodeMatches List;
    };
    std::vector<Entry> entries_;
};

} // namespace osmir
