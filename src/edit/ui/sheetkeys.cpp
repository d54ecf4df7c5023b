// The key numbers of the sheet's host.
#include "edit/ui/sheetkeys.h"

#include <array>
#include <utility>

namespace osmir::ui {
namespace {

namespace keys = edit::keys;

// The punctuation keys of a US layout, which the host's numbers name after the key, not the
// character.
constexpr std::array<std::pair<int, int>, 33> kOtherKeys{{
    {Qt::Key_Backspace, keys::kBackspace},
    {Qt::Key_Tab, keys::kTab},
    {Qt::Key_Backtab, keys::kTab},
    {Qt::Key_Return, keys::kEnter},
    {Qt::Key_Enter, keys::kEnter},
    {Qt::Key_Escape, keys::kEscape},
    {Qt::Key_Space, keys::kSpace},
    {Qt::Key_PageUp, keys::kPageUp},
    {Qt::Key_PageDown, keys::kPageDown},
    {Qt::Key_End, keys::kEnd},
    {Qt::Key_Home, keys::kHome},
    {Qt::Key_Left, keys::kLeft},
    {Qt::Key_Up, keys::kUp},
    {Qt::Key_Right, keys::kRight},
    {Qt::Key_Down, keys::kDown},
    {Qt::Key_Insert, keys::kInsert},
    {Qt::Key_Delete, keys::kDelete},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
}};

} // namespace

// The ranges are computed first and the rest looked up, so a key found in neither ends as kNone.
int VirtualKeyOf(int qtKey) {
    // Qt::Key_A is 0x41, so the A key gives 65 with or without Shift.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey; // Qt numbers them by their upper-case ASCII codes too
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        // Both number the function keys in sequence: Key_F3 gives kF1 + 2. F13 and above fall
        // through to the table and find nothing.
        return keys::kF1 + (qtKey - Qt::Key_F1);
    }
    // Several Qt keys may share a number (Key_Semicolon and Key_Colon both give 186), so the
    // result can't be turned back into a Qt key.
    for (const auto& [key, virtualKey] : kOtherKeys) {
        if (key == qtKey) {
            return virtualKey;
        }
    }
    // TSheetView::HandleKey doesn't ask the host about such a key.
    return keys::kNone;
}

edit::TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    // Passed by position: shift, control, alt. Other modifiers, such as Meta, are dropped.
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

} // namespace osmir::ui
