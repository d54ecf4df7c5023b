// The edges of a sheet's columns and rows, added up.
#include "edit/ui/sheetlayout.h"

#include "edit/sheet.h"

#include <algorithm>

namespace osmir::ui {
namespace {

// The 1-based index of the span holding the pixel, 0 outside. A span of no size holds no
// pixel: the search lands on the last of equal edges, the first span after it that has a size.
int SpanAt(const std::vector<int>& edges, int pixel) {
    if (pixel < 0 || pixel >= edges.back()) {
        return 0;
    }
    const auto after = std::upper_bound(edges.begin(), edges.end(), pixel);
    return static_cast<int>(after - edges.begin());
}

int EdgeOf(const std::vector<int>& edges, int index) {
    const int last = static_cast<int>(edges.size());
    return edges[static_cast<std::size_t>(std::clamp(index - 1, 0, last - 1))];
}

} // namespace

void TSheetLayout::Build(const edit::TSheet& sheet) {
    const int cols = sheet.GetColCount();
    const int rows = sheet.GetRowCount();
    colEdges_.assign(1, 0);
    colEdges_.reserve(static_cast<std::size_t>(cols) + 1);
    for (int col = 1; col <= cols; ++col) {
        colEdges_.push_back(colEdges_.back() + sheet.GetColWidth(col));
    }
    rowEdges_.assign(1, 0);
    rowEdges_.reserve(static_cast<std::size_t>(rows) + 1);
    for (int row = 1; row <= rows; ++row) {
        rowEdges_.push_back(rowEdges_.back() +
                            (sheet.IsRowHidden(row) ? 0 : sheet.GetRowHeight(row)));
    }
}

int TSheetLayout::ColLeft(int col) const {
    return EdgeOf(colEdges_, col);
}

int TSheetLayout::RowTop(int row) const {
    return EdgeOf(rowEdges_, row);
}

QRect TSheetLayout::RangeRect(const edit::TCellRange& range) const {
    if (range.col1 < 1 || range.row1 < 1 || range.col2 > ColCount() || range.row2 > RowCount() ||
        range.col1 > range.col2 || range.row1 > range.row2) {
        return {};
    }
    const int left = ColLeft(range.col1);
    const int top = RowTop(range.row1);
    return {left, top, ColLeft(range.col2 + 1) - left, RowTop(range.row2 + 1) - top};
}

int TSheetLayout::ColAt(int x) const {
    return SpanAt(colEdges_, x);
}

int TSheetLayout::RowAt(int y) const {
    return SpanAt(rowEdges_, y);
}

edit::TCellPos TSheetLayout::CellAt(QPoint point) const {
    const int col = ColAt(point.x());
    const int row = RowAt(point.y());
    if (col == 0 || row == 0) {
        return {};
    }
    return {col, row};
}

edit::TCellRange TSheetLayout::CellsTouching(const QRect& area) const {
    const QRect sheet(0, 0, Width(), Height());
    const QRect inside = area.intersected(sheet);
    if (inside.isEmpty()) {
        return {0, 0, -1, -1};
    }
    return {ColAt(inside.left()), RowAt(inside.top()), ColAt(inside.right()),
            RowAt(inside.bottom())};
}

} // namespace osmir::ui
