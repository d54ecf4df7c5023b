// The do-nothing answers of a host that does not handle an event.
#include "edit/sheetevents.h"

namespace osmir::edit {

// Gives every event handler an empty body, so a host that overrides none of them leaves the in-out
// arguments as the caller passed them: an approve that arrives as 1 stays 1, and a key or text
// goes on unaltered.
void TSheetEvents::OnButtonCellClicked(int, int, int) {}
void TSheetEvents::OnDropCellSelected(int, int) {}
void TSheetEvents::OnChangeCell(int, int, std::string&) {}
void TSheetEvents::OnKeyDown(int&, TShiftState) {}
void TSheetEvents::OnEditFinish(std::string&, int&) {}
void TSheetEvents::OnAllowMove(int, int, int, int, int&) {}
void TSheetEvents::OnSelChanged(int, int, int, int) {}
void TSheetEvents::OnAllowEditCell(int, int, int&) {}
void TSheetEvents::OnAllowInputFormula(int, int, int&) {}
void TSheetEvents::OnMouseDClick(int, int) {}
void TSheetEvents::OnMenuStart(int, int, int) {}
void TSheetEvents::OnMenuCommand(int, int, int) {}
void TSheetEvents::OnPaste(int, int, int&) {}
void TSheetEvents::OnCut(int&) {}

} // namespace osmir::edit
