// The registration form without its window: the sheet loaded from the shipped template, the
// set handlers on it and the form's state, with every decision the window only shows: what
// opening, adding, saving, cancelling, moving between persons and closing do, what they ask,
// what the status line says, the party rule and the photo cell. The window draws the sheet,
// raises its events and puts the questions to the user through TRegistrationCallbacks.
#pragma once

#include "base/apppaths.h"
#include "base/jlcut.h"
#include "edit/a01common.h"
#include "edit/a02common.h"
#include "edit/a06common.h"
#include "edit/a08common.h"
#include "edit/a11common.h"
#include "edit/a14common.h"
#include "edit/a29common.h"
#include "edit/a31common.h"
#include "edit/a37common.h"
#include "edit/a60common.h"
#include "edit/a61common.h"
#include "edit/posttitles.h"
#include "edit/registrationcallbacks.h"
#include "edit/sheet.h"
#include "edit/sheetmessages.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TCommonStru;
class TOpenCode;
class TOpenCodeStru;
class TdtmSQL;
} // namespace osmir

namespace osmir::edit {

class TCellIndex;

// Whether the form keeps the photo in a file of the program folder for the sheet to show. A
// command that only checks persons leaves the folder alone: the desktop program may show the
// same person's photo from the same file meanwhile.
enum class TPhotoFiles { Kept, Untouched };

class TRegistrationSheet final : private TSheetMessages {
public:
    static constexpr std::string_view kModifyState = "修改状态";
    static constexpr std::string_view kAddState = "增加状态";
    static constexpr int kInitialResumeFontSize = 12;

    // Loads the template Table/gwy.cll of the program folder (EFileError, ESheetTemplateError
    // when it cannot be); the cell index is built from the first template loaded in the run and
    // shared by every form after it. The data module and the code tables outlive the form.
    TRegistrationSheet(AppPaths paths, TdtmSQL& dataModule, TOpenCodeStru& codeTables,
                       TRegistrationCallbacks& callbacks,
                       TPhotoFiles photoFiles = TPhotoFiles::Kept);
    // Deletes the photo file the form wrote.
    ~TRegistrationSheet() override;
    TRegistrationSheet(const TRegistrationSheet&) = delete;
    TRegistrationSheet& operator=(const TRegistrationSheet&) = delete;

    const AppPaths& Paths() const { return paths_; }
    TSheet& Sheet() { return sheet_; }
    const TSheet& Sheet() const { return sheet_; }
    const TCellIndex& Index() const { return index_; }

    // What the editing rules work with besides the sheet: the data module, the host's
    // callbacks, the organisation table fetched by Show (null before), the sets of the document
    // in force by code (std::logic_error for a code it lacks) and the handlers that compose
    // the base record's texts.
    TdtmSQL& DataModule() { return dataModule_; }
    TRegistrationCallbacks& Callbacks() { return callbacks_; }
    const TOpenCode* OrgTable() const { return orgTable_; }
    static TCommonStru& SetByCode(std::string_view code);
    TA01Common& A01() { return a01_; }
    TA14Common& A14() { return a14_; }
    TA61Common& A61() { return a61_; }
    // The cells of the two post titles, as the update after a save fills them.
    TPostTitleCells& TitleCells() { return titleCells_; }

    // The form is shown: the organisation table of the post paths and titles is fetched again
    // and the name cell made current.
    void Show();

    const std::string& PersonId() const { return personId_; }
    const std::string& StateText() const { return stateText_; }
    bool Saved() const { return saved_; }
    // Something was changed through the form's own actions (button cells, keys, menus, the
    // resume editor).
    void MarkChanged() { saved_ = false; }
    // Whether the window shows the add button and enables the previous and next buttons.
    bool AddButtonVisible() const { return addButtonVisible_; }
    bool NavigationEnabled() const { return navigationEnabled_; }

    // The persons the main window lists and the position of the one shown.
    void SetPersonList(std::vector<std::string> personIds, int index);
    const std::vector<std::string>& PersonList() const { return personList_; }
    int PersonIndex() const { return personIndex_; }

    // The raw resume as stored in field JL, and the resume cell's font size.
    const std::string& ResumeText() const { return resumeText_; }
    const std::string& ResumeDisplay() const { return resumeDisplay_; }
    int ResumeFontSize() const { return resumeFontSize_; }
    // The resume as laid out by the editing rules: the text stored, the text the cell shows and
    // its font size.
    void SetResume(std::string text, std::string display, int fontSize);
    // Lays out a stored resume for its cell while the base record is written into the sheet;
    // gives the text to show. Without one (the default) the cell shows the periods one a line
    // at the font size it has.
    using TResumeLayout = std::function<std::string(const std::string& storedText)>;
    void SetResumeLayout(TResumeLayout layout);

    // Img/<PersonId>.jpg of the program folder while the person's photo is shown from it;
    // empty otherwise. PhotoImage is the sheet's image on the photo cell, 0 for none.
    const std::filesystem::path& PhotoFile() const { return photoFile_; }
    // The JPEG bytes of the person's photo in the photo set; empty without one.
    static std::string StoredPhoto();
    int PhotoImage() const { return photoImage_; }

    // By name, "@" and letter case not mattering. The getters set CurCol and CurRow (-1 for an
    // unknown name, which reads as empty); SetCellValueByName ignores a name with "@" after its
    // first character, whose cell shows a caption only.
    std::string GetCellTextByName(std::string_view name);
    std::string GetCellValueByName(std::string_view name);
    void SetCellTextByName(std::string_view name, std::string text);
    void SetCellValueByName(std::string_view name, std::string code);
    int CurCol() const { return curCol_; }
    int CurRow() const { return curRow_; }

    // Every named cell but the button cells loses its text and code; the raw resume goes with
    // the resume cell.
    void ClearCells();
    // The sets readied for the person: emptied first with clearAll, padded to the row slots of
    // the sheet, the defaults of a new base record shown, the first post's category "01".
    void PrepareRows(const std::string& personId, bool clearAll);

    // The stored person into the sets and the sheet; the modify state.
    void OpenPerson(const std::string& personId);
    // A fresh person under a new key; the add state, without moving between persons.
    void NewPerson();
    // The add button: a fresh person once ConfirmLeave allows; false when it did not.
    bool AddPerson();
    // True when the shown person may be left: saved, or without a name. Otherwise asks whether
    // to save: Yes saves and stays (false), No forgets the changes (true), Cancel stays.
    bool ConfirmLeave();

    // The save's checks and the sheet read into the sets, in the save order, up to the base
    // record: the first refusal has shown its message, put the cursor on its cell and ends it
    // with false. Nothing is stored.
    bool ReadSheetIntoSets();

    // Before a record dialog opens on the sets: the sheet as shown read into them without the
    // save's rules. Every row slot of a multi-row set that shows something becomes an accepted
    // row, in slot order, keyed when it had no key; the blank slots are dropped, so that the
    // dialog sees the rows the sheet shows and no others. The one-row sets take their cells,
    // accepted as well.
    void ReadSheetForEditor();
    // After the dialog closed: what the dialog left unsaved in the multi-row sets dropped (rows
    // it started, values it did not accept), the sets padded to the row slots again and written
    // into the sheet. True, and the form unsaved, when the dialog changed any set since
    // ReadSheetForEditor: rows saved or deleted, or the base record's fields it wrote.
    bool ShowSetsAfterEditor();
    // The save button: the checks and reading above, the base record, then the person stored in
    // one transaction and the post titles composed. False when a rule refused or the database
    // failed (the failure shown); the form keeps its content either way.
    bool Save();
    // Asks whether to cancel the changes; on Yes the stored person is opened again, and in the
    // add state a fresh person is started. True when cancelled.
    bool CancelChanges();
    // The next and previous buttons, once ConfirmLeave allows: no wrap at the list's ends, and
    // nothing in a form that added a person. True when another person was opened.
    bool NextPerson();
    bool PreviousPerson();
    // Whether the window may close: with unsaved changes to a named person the question of
    // ConfirmLeave, where Yes saves and keeps the form open. On true the photo file is deleted.
    bool ConfirmClose();

    // "当前人员：【name】,当前状态：state".
    std::string StatusLine();

    // The date of joining the party is editable only for a first party "01" or "02".
    void ApplyPartyRule();

    // The stored photo of the person shown on the photo cell, or the default picture.
    void LoadPhoto();
    // The default picture Img/Default.bmp on the photo cell; the photo file deleted.
    void ShowDefaultPhoto();
    // The photo dialog's results: a new photo (its JPEG bytes) or the photo removed. Either
    // changes the photo set and makes the form unsaved.
    void PhotoReplaced(std::string jpegBytes);
    void PhotoRemoved();
    // The photo set has its row, which the photo dialog's results go into.
    void EnsurePhotoRow();

    // Every framed named cell drawn normally again, then the current cell framed.
    void RefreshHighlight();
    // The outline of the range in a border style: kBorderThick in the highlight colour, any
    // other style in the default colour.
    void FrameRange(const TCellRange& range, int style);

private:
    class TTitleCells final : public TPostTitleCells {
    public:
        explicit TTitleCells(TRegistrationSheet& form) : form_(form) {}
        bool ShowsText(std::string_view field) const override;
        void ShowText(std::string_view field, const std::string& text) override;

    private:
        TRegistrationSheet& form_;
    };

    void ShowError(const std::string& text) override;

    // The handlers in the order the form writes the sets into the sheet.
    std::vector<TBaseCommon*> HandlersInWriteOrder();
    void AssignSets();
    void ResetSets();
    void ClearSheet();
    void ShowNewPersonDefaults();
    void PadSets();
    std::string LayOutResume(const std::string& text);
    void ShowImageOnPhotoCell(const std::filesystem::path& file, int style);
    void RemovePhotoImage();
    // The JPEG bytes written to the photo file and shown on the photo cell.
    void PhotoReplacedOnSheet(const std::string& jpeg);
    void DeletePhotoFile();
    TCommonStru& PhotoSetWithRow();
    std::optional<TStoredPostTitles> StorePersonAndTitles();
    bool OpenListedPerson(int index);

    AppPaths paths_;
    TdtmSQL& dataModule_;
    TOpenCodeStru& codeTables_;
    TRegistrationCallbacks& callbacks_;
    TPhotoFiles photoFiles_;
    TSheet sheet_;
    const TCellIndex& index_;
    std::vector<TCellPos> clearableCells_;
    const TOpenCode* orgTable_ = nullptr;

    std::string resumeText_;
    std::string resumeDisplay_;
    int resumeFontSize_ = kInitialResumeFontSize;
    TJLCut resumeCut_;
    TResumeLayout resumeLayout_;

    TA01Common a01_;
    TA37Common a37_;
    TA29Common a29_;
    TA06Common a06_;
    TA61Common a61_;
    TA60Common a60_;
    TA31Common a31_;
    TA08Common a08_;
    TA02Common a02_;
    TA14Common a14_;
    TA11Common a11_;
    TTitleCells titleCells_{*this};

    std::string personId_;
    std::string stateText_;
    bool saved_ = false;
    bool addButtonVisible_ = true;
    bool navigationEnabled_ = true;
    std::vector<std::string> personList_;
    int personIndex_ = -1;
    std::filesystem::path photoFile_;
    int photoImage_ = 0;
    int curCol_ = -1;
    int curRow_ = -1;
    // The sets' values as ReadSheetForEditor left them: what a dialog changed is told from it.
    std::vector<std::vector<std::vector<std::string>>> valuesBeforeEditor_;
};

} // namespace osmir::edit
