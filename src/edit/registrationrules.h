// The registration form's answers to the sheet's events while the user edits a person: which
// cells may be typed into, how the current cell is framed, how Tab, Enter and the arrows walk
// the named cells in template order, how picked codes and their captions reach the cells and
// the sets, which typed texts are cut or cleaned, which button cells pick codes, compose texts
// or reveal rows, the context menu, the clipboard and the resume editor. The view raises the
// events; the window gives the host; every decision is made here.
#pragma once

#include "edit/registrationhost.h"
#include "edit/sheetevents.h"

#include <string>
#include <string_view>

namespace osmir::edit {

class TRegistrationSheet;

class TRegistrationRules final : public TSheetEvents {
public:
    static constexpr int kClearRowCommand = 1122;
    static constexpr int kClearPhotoCommand = 1125;

    // Both outlive the rules. From now on the resume cell is laid out through the host.
    TRegistrationRules(TRegistrationSheet& form, TRegistrationHost& host);
    ~TRegistrationRules() override;
    TRegistrationRules(const TRegistrationRules&) = delete;
    TRegistrationRules& operator=(const TRegistrationRules&) = delete;

    // TSheetEvents
    void OnButtonCellClicked(int col, int row, int sheetIndex) override;
    void OnDropCellSelected(int col, int row) override;
    void OnChangeCell(int col, int row, std::string& text) override;
    void OnKeyDown(int& key, TShiftState shift) override;
    void OnEditFinish(std::string& text, int& approve) override;
    void OnAllowMove(int oldCol, int oldRow, int newCol, int newRow, int& approve) override;
    void OnSelChanged(int oldCol, int oldRow, int newCol, int newRow) override;
    void OnAllowEditCell(int col, int row, int& approve) override;
    void OnAllowInputFormula(int col, int row, int& approve) override;
    void OnMouseDClick(int col, int row) override;
    void OnMenuStart(int col, int row, int section) override;
    void OnMenuCommand(int col, int row, int itemId) override;
    void OnPaste(int col, int row, int& approve) override;
    void OnCut(int& approve) override;

    // Moves to the named cell the way a walk does; false when it is hidden or not editable.
    bool TryMoveTo(int oldCol, int oldRow, std::string_view name);
    // The photo dialog, when the current cell is the photo cell.
    void EditPhoto();
    // Delete on a cell: its text, its code and its field emptied.
    void ClearCellValue(int col, int row);
    // The code picker for the named cell, as a click on its button opens it.
    void PickCodeForCell(std::string_view name);

    // The resume editor: left with its text (laid out into the cell), its menu's "格式化简历"
    // with its text (laid out and refilled where it is), and any key typed into it.
    void ResumeEditorLeft(const std::string& text);
    void FormatResumeInEditor(const std::string& text);
    void ResumeEditorKeyPressed();
    // A turn of the mouse wheel anywhere: the resume editor hidden, the in-place edit ended.
    void MouseWheelTurned();
    // The save button: the resume editor hidden and the in-place edit ended first.
    bool Save();

    int ResumeIndent() const { return resumeIndent_; }
    bool EnterArmed() const { return enterArmed_; }
    bool Editing() const { return editing_; }

private:
    TRegistrationSheet& form_;
    TRegistrationHost& host_;
    int resumeIndent_ = 0;
    int editCol_ = 0;
    int editRow_ = 0;
    bool editing_ = false;
    bool enterArmed_ = true;
};

} // namespace osmir::edit
