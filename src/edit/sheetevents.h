// The events the sheet view raises to its host, the registration form. Every handler does
// nothing by default, so a host overrides only those it answers. In-out arguments are
// references: `approve` arrives as 1 and the host sets it to 0 to refuse the action; `key`
// set to 0 discards the key; `text` may be rewritten before the view puts it into the cell.
#pragma once

#include <string>

namespace osmir::edit {

// Key codes, the virtual key numbers the form's rules are written against. Letters and digits
// are their upper-case ASCII codes ('A' is 65, '0' is 48).
namespace keys {
inline constexpr int kNone = 0; // what a handler sets to discard a key
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kF1 = 112; // kF1 + n - 1 is Fn, up to F12
inline constexpr int kF12 = 123;
} // namespace keys

// The modifier keys held while a key was pressed.
struct TShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool None() const { return !shift && !ctrl && !alt; }
    bool OnlyShift() const { return shift && !ctrl && !alt; }
    friend bool operator==(const TShiftState&, const TShiftState&) = default;
};

// Sections of the sheet a context menu can open on (OnMenuStart).
inline constexpr int kMenuSectionCells = 0;

class TSheetEvents {
public:
    virtual ~TSheetEvents() = default;

    // The button of a button cell was clicked.
    virtual void OnButtonCellClicked(int col, int row, int sheetIndex);
    // An item of a drop-down cell's list was picked; the cell already shows it.
    virtual void OnDropCellSelected(int col, int row);
    // The cell's text was changed by the user.
    virtual void OnChangeCell(int col, int row, std::string& text);
    virtual void OnKeyDown(int& key, TShiftState shift);
    // The in-place edit of the current cell ends with text; approve 0 keeps the old text.
    virtual void OnEditFinish(std::string& text, int& approve);
    // The current cell is about to move; approve 0 keeps it where it is.
    virtual void OnAllowMove(int oldCol, int oldRow, int newCol, int newRow, int& approve);
    // The current cell moved.
    virtual void OnSelChanged(int oldCol, int oldRow, int newCol, int newRow);
    // In-place editing of the cell is about to start; approve 0 refuses it.
    virtual void OnAllowEditCell(int col, int row, int& approve);
    // A formula is about to be typed into the cell; approve 0 refuses it.
    virtual void OnAllowInputFormula(int col, int row, int& approve);
    virtual void OnMouseDClick(int col, int row);
    // The context menu opens on the cell: the host may add items (TSheet::AddMenuItem).
    virtual void OnMenuStart(int col, int row, int section);
    // An item the host added was chosen.
    virtual void OnMenuCommand(int col, int row, int itemId);
    // Clipboard actions of the view; approve 0 refuses them.
    virtual void OnPaste(int col, int row, int& approve);
    virtual void OnCut(int& approve);

protected:
    TSheetEvents() = default;
    TSheetEvents(const TSheetEvents&) = default;
    TSheetEvents& operator=(const TSheetEvents&) = default;
};

} // namespace osmir::edit
