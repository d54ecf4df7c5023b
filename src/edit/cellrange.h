// A rectangle of cells, corners included, and a cell's address; columns and rows are 1-based.
#pragma once

namespace osmir::edit {

struct TCellRange {
    int col1 = 0;
    int row1 = 0;
    int col2 = 0;
    int row2 = 0;
    friend bool operator==(const TCellRange&, const TCellRange&) = default;

    bool Contains(int col, int row) const {
        return col >= col1 && col <= col2 && row >= row1 && row <= row2;
    }
    bool IsSingleCell() const { return col1 == col2 && row1 == row2; }
};

struct TCellPos {
    int col = 0;
    int row = 0;
    friend bool operator==(const TCellPos&, const TCellPos&) = default;
};

} // namespace osmir::edit
