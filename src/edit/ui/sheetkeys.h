// Qt's keys and modifiers as the sheet's host hears them: the virtual key numbers of
// edit/sheetevents.h, letters and digits as their upper-case ASCII codes.
#pragma once

#include "edit/sheetevents.h"

#include <Qt>

namespace osmir::ui {

// keys::kNone for a key without a number of its own (a character typed through a layout that
// has no key for it, a modifier alone).
int VirtualKeyOf(int qtKey);
edit::TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

} // namespace osmir::ui
