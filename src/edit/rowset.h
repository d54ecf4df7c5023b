// A set of row numbers kept as disjoint intervals, so that hiding a thousand rows at once costs
// one entry, whatever the sheet's size.
#pragma once

#include <map>

namespace osmir::edit {

class TRowSet {
public:
    bool Contains(int row) const;
    // Both return whether the set changed; an empty interval (first > last) changes nothing.
    bool Insert(int first, int last);
    bool Erase(int first, int last);
    // Forgets every row above last.
    void KeepUpTo(int last);
    void Clear() { intervals_.clear(); }
    bool Empty() const { return intervals_.empty(); }
    // The intervals in increasing order: first row -> last row.
    const std::map<int, int>& Intervals() const { return intervals_; }

private:
    std::map<int, int> intervals_;
};

} // namespace osmir::edit
