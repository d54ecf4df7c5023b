// Tells the window whenever the sheet's current cell changes, whoever moved it: a click in the
// view, the editing rules' walk on Tab, Enter and the arrows, or the form itself. The window's
// status line follows the selection so, without the rules knowing of the window.
#pragma once

#include "edit/sheetobserver.h"

#include <functional>

namespace osmir::edit {
class TSheet;
} // namespace osmir::edit

namespace osmir::ui {

class TCurrentCellWatch final : private edit::TSheetObserver {
public:
    // Watches `sheet`, which outlives the watch, until the watch goes.
    TCurrentCellWatch(edit::TSheet& sheet, std::function<void()> currentCellChanged);
    ~TCurrentCellWatch() override;
    TCurrentCellWatch(const TCurrentCellWatch&) = delete;
    TCurrentCellWatch& operator=(const TCurrentCellWatch&) = delete;
    TCurrentCellWatch(TCurrentCellWatch&&) = delete;
    TCurrentCellWatch& operator=(TCurrentCellWatch&&) = delete;

private:
    void CurrentCellChanged(int oldCol, int oldRow, int col, int row) override;
    void Redrawn() override {}
    void EditEnded() override {}
    void RowsVisibilityChanged() override {}

    edit::TSheet& sheet_;
    std::function<void()> currentCellChanged_;
};

} // namespace osmir::ui
