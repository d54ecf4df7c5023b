// In one row the spans are disjoint intervals, so the only span that can hold a column is the
// one that starts last at or before it.
#include "edit/mergeindex.h"

#include <iterator>

namespace osmir::edit {

namespace {

// The span of the row that starts last at or before col, if any.
template <typename Map> auto SpanAtOrBefore(Map& spans, int col, int row) {
    auto next = spans.upper_bound({row, col});
    if (next == spans.begin()) {
        return spans.end();
    }
    auto candidate = std::prev(next);
    return candidate->first.first == row ? candidate : spans.end();
}

} // namespace

bool TMergeIndex::Overlaps(const TCellRange& range) const {
    for (long long wide = range.row1; wide <= range.row2; ++wide) {
        const auto row = static_cast<int>(wide);
        auto span = SpanAtOrBefore(spans_, range.col2, row);
        if (span != spans_.end() && span->second.col2 >= range.col1 && span->second != range) {
            return true;
        }
    }
    return false;
}

bool TMergeIndex::Add(const TCellRange& range) {
    if (Overlaps(range)) {
        return false;
    }
    for (long long row = range.row1; row <= range.row2; ++row) {
        spans_.insert_or_assign({static_cast<int>(row), range.col1}, range);
    }
    return true;
}

std::optional<TCellRange> TMergeIndex::Find(int col, int row) const {
    auto span = SpanAtOrBefore(spans_, col, row);
    if (span == spans_.end() || span->second.col2 < col) {
        return std::nullopt;
    }
    return span->second;
}

std::vector<TCellRange> TMergeIndex::Ranges() const {
    std::vector<TCellRange> ranges;
    for (const auto& [start, range] : spans_) {
        if (start.first == range.row1) {
            ranges.push_back(range);
        }
    }
    return ranges;
}

void TMergeIndex::KeepInside(int cols, int rows) {
    for (auto it = spans_.begin(); it != spans_.end();) {
        const TCellRange& range = it->second;
        it = range.col2 > cols || range.row2 > rows ? spans_.erase(it) : std::next(it);
    }
}

} // namespace osmir::edit
