// The merged ranges of a sheet, none overlapping another, found from any of their cells in
// logarithmic time. Each range is entered once per row it spans, never once per cell, so a wide
// range costs as little as a narrow one.
#pragma once

#include "edit/cellrange.h"

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace osmir::edit {

class TMergeIndex {
public:
    // The range must be well-formed (col1 <= col2, row1 <= row2); it costs an entry per row.
    // False, and nothing added, when it overlaps another range; adding a range that is already
    // there changes nothing.
    bool Add(const TCellRange& range);
    bool Overlaps(const TCellRange& range) const;
    std::optional<TCellRange> Find(int col, int row) const;
    // Every range, ordered by first row, then first column.
    std::vector<TCellRange> Ranges() const;
    // The number of (range, row) entries: the sum of the ranges' heights.
    std::size_t SpanCount() const { return spans_.size(); }
    // Drops every range that does not lie inside columns 1..cols and rows 1..rows.
    void KeepInside(int cols, int rows);
    void Clear() { spans_.clear(); }

private:
    // (row, first column) -> the range spanning that row from that column.
    std::map<std::pair<int, int>, TCellRange> spans_;
};

} // namespace osmir::edit
