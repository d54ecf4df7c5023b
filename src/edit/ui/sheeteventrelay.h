// Passes every event of the sheet view on to the registration rules and tells the window after
// each change of the current cell, so that the window's status line follows the selection
// without the rules knowing of it.
#pragma once

#include "edit/sheetevents.h"

#include <functional>
#include <string>
#include <utility>

namespace osmir::ui {

class TSheetEventRelay final : public edit::TSheetEvents {
public:
    // `target` outlives the relay.
    TSheetEventRelay(edit::TSheetEvents& target, std::function<void()> selectionChanged)
        : target_(target), selectionChanged_(std::move(selectionChanged)) {}

    void OnButtonCellClicked(int col, int row, int sheetIndex) override;
    void OnDropCellSelected(int col, int row) override;
    void OnChangeCell(int col, int row, std::string& text) override;
    void OnKeyDown(int& key, edit::TShiftState shift) override;
    void OnEditFinish(std::string& text, int& approve) override;
    void OnAllowMove(int oldCol, int oldRow, int newCol, int newRow, int& approve) override;
    // The target first, then the window.
    void OnSelChanged(int oldCol, int oldRow, int newCol, int newRow) override;
    void OnAllowEditCell(int col, int row, int& approve) override;
    void OnAllowInputFormula(int col, int row, int& approve) override;
    void OnMouseDClick(int col, int row) override;
    void OnMenuStart(int col, int row, int section) override;
    void OnMenuCommand(int col, int row, int itemId) override;
    void OnPaste(int col, int row, int& approve) override;
    void OnCut(int& approve) override;

private:
    edit::TSheetEvents& target_;
    std::function<void()> selectionChanged_;
};

} // namespace osmir::ui
