// The sheet view's events passed on unchanged, the selection changes reported afterwards.
#include "edit/ui/sheeteventrelay.h"

namespace osmir::ui {

// Each handler here hands its arguments over in the same order and within the same call; of all of
// them, just OnSelChanged also runs the window's callback.
void TSheetEventRelay::OnButtonCellClicked(int col, int row, int sheetIndex) {
    target_.OnButtonCellClicked(col, row, sheetIndex);
}

void TSheetEventRelay::OnDropCellSelected(int col, int row) {
    target_.OnDropCellSelected(col, row);
}

// `text` is the caller's own string, so a target that rewrites it is heard by
// TSheetView::SetTextByUser, which compares it afterwards.
void TSheetEventRelay::OnChangeCell(int col, int row, std::string& text) {
    target_.OnChangeCell(col, row, text);
}

// By reference too: HandleKey reads `key` back and takes kNone as swallowed by the target.
void TSheetEventRelay::OnKeyDown(int& key, edit::TShiftState shift) {
    target_.OnKeyDown(key, shift);
}

void TSheetEventRelay::OnEditFinish(std::string& text, int& approve) {
    target_.OnEditFinish(text, approve);
}

// The view sets `approve` to 1 and reads 0 as a refusal; the relay sets no default of its own.
void TSheetEventRelay::OnAllowMove(int oldCol, int oldRow, int newCol, int newRow, int& approve) {
    target_.OnAllowMove(oldCol, oldRow, newCol, newRow, approve);
}

void TSheetEventRelay::OnSelChanged(int oldCol, int oldRow, int newCol, int newRow) {
    target_.OnSelChanged(oldCol, oldRow, newCol, newRow);
    // Calling an empty std::function would throw, so a relay built without a callback just
    // forwards.
    if (selectionChanged_) {
        selectionChanged_();
    }
}

void TSheetEventRelay::OnAllowEditCell(int col, int row, int& approve) {
    target_.OnAllowEditCell(col, row, approve);
}

void TSheetEventRelay::OnAllowInputFormula(int col, int row, int& approve) {
    target_.OnAllowInputFormula(col, row, approve);
}

void TSheetEventRelay::OnMouseDClick(int col, int row) {
    target_.OnMouseDClick(col, row);
}

void TSheetEventRelay::OnMenuStart(int col, int row, int section) {
    target_.OnMenuStart(col, row, section);
}

void TSheetEventRelay::OnMenuCommand(int col, int row, int itemId) {
    target_.OnMenuCommand(col, row, itemId);
}

void TSheetEventRelay::OnPaste(int col, int row, int& approve) {
    target_.OnPaste(col, row, approve);
}

void TSheetEventRelay::OnCut(int& approve) {
    target_.OnCut(approve);
}

} // namespace osmir::ui
