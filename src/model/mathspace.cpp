// The search space of one code table.
#include "model/mathspace.h"

#include "base/asciicase.h"

#include <utility>

namespace osmir {

// Holds match lists in a vector whose entry 0 exists from construction on and survives Clear, so
// All and SetAll can use the front entry unchecked. Find wants the whole key to match, while
// CandidatesFor looks for a cached key inside the text.
TMathSpace::TMathSpace() : entries_(1) {}

void TMathSpace::Clear() {
    entries_.resize(1);
    entries_.front() = Entry{};
}

void TMathSpace::SetAll(TCodeMatches list) {
    entries_.front().List = std::move(list);
}

const TCodeMatches* TMathSpace::Find(std::string_view key) const {
    for (const auto& entry : entries_) {
        if (EqualsIgnoringAsciiCase(entry.Key, key)) {
            return &entry.List;
        }
    }
    return nullptr;
}

const TCodeMatches& TMathSpace::CandidatesFor(std::string_view text) const {
    // Starts at 1 because the empty key of entry 0 occurs in every text and would hide the cached
    // lists. With "B" cached, "ABC" gets that list but "abc" does not, since case counts here.
    for (std::size_t index = 1; index < entries_.size(); ++index) {
        if (text.find(entries_[index].Key) != std::string_view::npos) {
            return entries_[index].List;
        }
    }
    return All();
}

void TMathSpace::Add(std::string key, TCodeMatches list) {
    // Growing the vector may move its entries, so list references and pointers obtained earlier
    // must not be used afterwards.
    entries_.push_back(Entry{std::move(key), std::move(list)});
}

} // namespace osmir
