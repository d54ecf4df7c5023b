// Disjoint, non-adjacent intervals: inserting merges with neighbours, erasing splits. Rows may
// be any int, INT_MIN and INT_MAX included.
#include "edit/rowset.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace osmir::edit {

namespace {

// Row numbers widened, so that the neighbours of INT_MIN and INT_MAX can be compared.
long long Wide(int row) {
    return row;
}

} // namespace

bool TRowSet::Contains(int row) const {
    auto next = intervals_.upper_bound(row);
    if (next == intervals_.begin()) {
        return false;
    }
    return std::prev(next)->second >= row;
}

bool TRowSet::Insert(int first, int last) {
    if (first > last) {
        return false;
    }
    auto it = intervals_.upper_bound(first);
    if (it != intervals_.begin()) {
        auto before = std::prev(it);
        if (before->second >= last) {
            return false; // already inside one interval
        }
        // Touching or overlapping the interval before: grow from its start.
        if (Wide(before->second) >= Wide(first) - 1) {
            first = before->first;
            it = before;
        }
    }
    // Swallow every interval that starts within or right after the new one.
    while (it != intervals_.end() && Wide(it->first) <= Wide(last) + 1) {
        last = std::max(last, it->second);
        it = intervals_.erase(it);
    }
    intervals_[first] = last;
    return true;
}

bool TRowSet::Erase(int first, int last) {
    if (first > last) {
        return false;
    }
    bool changed = false;
    auto it = intervals_.upper_bound(first);
    if (it != intervals_.begin()) {
        auto before = std::prev(it);
        if (before->second >= first) {
            const int end = before->second;
            if (before->first < first) {
                before->second = first - 1;
            } else {
                intervals_.erase(before);
            }
            if (end > last) {
                intervals_[last + 1] = end;
                return true;
            }
            changed = true;
        }
    }
    while (it != intervals_.end() && it->first <= last) {
        if (it->second > last) {
            const int end = it->second;
            intervals_.erase(it);
            intervals_[last + 1] = end;
            return true;
        }
        it = intervals_.erase(it);
        changed = true;
    }
    return changed;
}

void TRowSet::KeepUpTo(int last) {
    if (last == std::numeric_limits<int>::max()) {
        return;
    }
    Erase(last + 1, std::numeric_limits<int>::max());
}

} // namespace osmir::edit
