// Where the cells of a sheet lie, in pixels from the sheet's top-left corner: the left edge of
// every column and the top edge of every row added up once, so that finding a cell's rectangle
// or the cell under a point costs a lookup or a binary search however long the sheet is. A
// hidden row is zero pixels high.
#pragma once

#include "edit/cellrange.h"

#include <QPoint>
#include <QRect>

#include <vector>

namespace osmir::edit {
class TSheet;
}

namespace osmir::ui {

class TSheetLayout {
public:
    // Takes the sheet's column widths, row heights and hidden rows as they are now; build again
    // after they change.
    void Build(const edit::TSheet& sheet);

    int ColCount() const { return static_cast<int>(colEdges_.size()) - 1; }
    int RowCount() const { return static_cast<int>(rowEdges_.size()) - 1; }
    // The whole sheet's size in pixels.
    int Width() const { return colEdges_.back(); }
    int Height() const { return rowEdges_.back(); }

    // Edges of columns and rows 1..count; count + 1 gives the far edge of the last one.
    int ColLeft(int col) const;
    int RowTop(int row) const;
    // The rectangle of the cells of the range, corners included; empty when every row of it is
    // hidden or a corner lies outside the sheet.
    QRect RangeRect(const edit::TCellRange& range) const;

    // The column or row holding the pixel, 0 outside the sheet. A pixel never falls in a hidden
    // row or a column without width.
    int ColAt(int x) const;
    int RowAt(int y) const;
    // The cell holding the point, {0, 0} outside the sheet.
    edit::TCellPos CellAt(QPoint point) const;

    // The columns and rows that the rectangle touches, {0, 0, -1, -1} when it misses the sheet.
    edit::TCellRange CellsTouching(const QRect& area) const;

private:
    // edges[i] is the left (top) edge of column (row) i + 1; the last entry is the total.
    std::vector<int> colEdges_{0};
    std::vector<int> rowEdges_{0};
};

} // namespace osmir::ui
