// The registration form's answers to the sheet's events while the user edits a person: which
// cells may be typed into, how the current cell is framed, how Tab, Enter and the arrows walk
// the named cells in template order, how picked codes and their captions reach the cells and
// the sets, which typed texts are cut or cleaned, which button cells pick codes, compose texts
// or reveal rows, the context menu, the clipboard and the resume editor. The view raises the
// events; the window gives the host; every decision is made here.
#pragma once

#include "base/jlcut.h"
#include "edit/cellrange.h"
#include "edit/registrationhost.h"
#include "edit/sheetevents.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // The resume laid out through the host: recognised periods one a line with their hanging
    // indent, anything else as it is. The form keeps the text stored, the text shown and the
    // font size; the rules the indent.
    void FormatResume(const std::string& text);
    // The organisation's category decides whether the post name of row n is picked (a button,
    // a typed name marked "ZZZZ") or typed (no button, no code).
    void ApplyPostNameRule(std::string_view orgCode, int row);
    // The next hidden row among the `count` rows ending at the button's row, shown with the
    // cursor on its third column; the next post for the posts' button.
    void RevealNextRow(int count, int buttonRow);
    void RevealNextPostGroup();

private:
    enum class TWalk { Forward, Backward };

    // The current cell's first cell of its merged range, and the name written there.
    TCellPos CurrentCell() const;
    std::string NameAt(int col, int row) const;
    bool IsFramable(int col, int row) const;
    void FrameCell(int col, int row, int style);
    // The current cell moved by the rules: the old one drawn normally, the new one framed.
    void MoveCurrent(int col, int row);

    // The key's rules; OnKeyDown ignores what fails inside.
    void HandleKey(int& key, TShiftState shift);
    static std::optional<TWalk> WalkOfKey(int key, TShiftState shift);
    bool WalkTabOrder(std::string_view fromName, TWalk walk);

    void OpenResumeEditor();
    TCellRange ResumeRange() const;
    // The stored resume laid out for its cell; the text stored stays as it was.
    std::string LayOutStoredResume(const std::string& text);
    // Fitted by the host; `normalised` gets the periods one a line, or the text itself when it
    // is no resume.
    TResumeFit FitResume(const std::string& text, std::string& normalised);
    // The editor's text formatted into the resume; the person unsaved when that changed it.
    void ReformatResume(const std::string& text);
    void ShowResumeInCell();

    // A cell without a code loses its text; true then.
    bool ClearIfNoCode(int col, int row);
    // The caption fields of a changed code cell get its text, emptied with the cell when it
    // has no code.
    void SetCompanionFields(std::string_view plainName, std::string& text);
    void CopySortIdToSameOrganisation(int row, const std::string& sortId);
    static void SetRowField(std::string_view setCode, int row, std::string_view field,
                            std::string value);
    void ComposeSummary(std::string_view field, const std::string& text);
    void UpdatePostTitlesNow();
    void ClearRow(int row);
    void PasteInto(int col, int row);

    TRegistrationSheet& form_;
    TRegistrationHost& host_;
    TJLCut resumeCut_;
    // The template's names in Tab order.
    std::vector<std::string> tabNames_;
    int resumeIndent_ = 0;
    int editCol_ = 0;
    int editRow_ = 0;
    bool editing_ = false;
    bool enterArmed_ = true;
};

} // namespace osmir::edit
