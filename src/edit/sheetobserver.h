// What the sheet tells the objects that show it (the sheet view): it owns none of them, and an
// observer removes itself before it goes.
#pragma once

namespace osmir::edit {

class TSheetObserver {
public:
    virtual ~TSheetObserver() = default;

    // A cell was made current (MoveTo, MoveFrom); the old cell is the one the move came from,
    // equal to the new one when the current cell was moved to again.
    virtual void CurrentCellChanged(int oldCol, int oldRow, int col, int row) = 0;
    // The sheet asks to be painted again (Redraw, a template loaded).
    virtual void Redrawn() = 0;
    // The in-place edit must be committed now (EndEdit).
    virtual void EditEnded() = 0;
    // Rows were hidden or shown: the layout of the rows changed.
    virtual void RowsVisibilityChanged() = 0;

protected:
    TSheetObserver() = default;
    TSheetObserver(const TSheetObserver&) = default;
    TSheetObserver& operator=(const TSheetObserver&) = default;
};

} // namespace osmir::edit
