// The registration window: one person's whole registration form on the sheet view, with the
// buttons to move between the listed persons, add, save, cancel and close, the status line, the
// resume editor over the resume cell and the photo dialog. It decides nothing itself: the form's
// logic (TRegistrationSheet) and its editing rules (TRegistrationRules) do; the window puts their
// questions to the user, shows their state and does for them what needs a screen.
#pragma once

#include "base/apppaths.h"
#include "edit/registrationcallbacks.h"
#include "edit/registrationhost.h"
#include "edit/registrationrules.h"
#include "edit/registrationsheet.h"
#include "edit/ui/currentcellwatch.h"
#include "edit/ui/jledit.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;

namespace osmir {
class TOpenCodeStru;
class TdtmSQL;
} // namespace osmir

namespace osmir::ui {

class TProgressDisplay;
class TRecordEditorStrip;
class TResumeEditor;
class TSheetView;

// The two forms the window prints.
enum class TGwyPrintForm { Appointment, Registration };
// Prints the form of the person in the current document: as last loaded or saved, not the edits
// still only on the sheet.
using TGwyPrinting = std::function<void(TGwyPrintForm form)>;

class TFrmGwyInfo : public QDialog,
                    private edit::TRegistrationCallbacks,
                    private edit::TRegistrationHost {
    Q_OBJECT

public:
    // Loads the registration template of the program folder (EFileError, ESheetTemplateError
    // when it cannot be). The data module, the code tables and the progress window the exports
    // show (none when null) outlive the window.
    TFrmGwyInfo(const AppPaths& paths, TdtmSQL& dataModule, TOpenCodeStru& codeTables,
                TProgressDisplay* progress, QWidget* parent = nullptr);
    ~TFrmGwyInfo() override;
    TFrmGwyInfo(const TFrmGwyInfo&) = delete;
    TFrmGwyInfo& operator=(const TFrmGwyInfo&) = delete;
    TFrmGwyInfo(TFrmGwyInfo&&) = delete;
    TFrmGwyInfo& operator=(TFrmGwyInfo&&) = delete;

    // The persons listed in the main window and the position of the one to open: the previous
    // and next buttons step through them.
    void SetPersonList(std::vector<std::string> personIds, int index);
    // The stored person; the modify state.
    void OpenPerson(const std::string& personId);
    // An empty form for a new person; the add state.
    void NewPerson();
    // The named cell made current and framed, scrolled into view (a check's double click).
    // Before the window is first shown the cell is remembered and made current when it is.
    void MoveToCell(std::string_view cellName);
    // Every listed person opened in turn and saved as a workbook into the folder, the progress
    // window counting them; false when the list is empty or a person failed, which stops it.
    // The window need not be shown.
    bool ExportExcelFiles(const std::filesystem::path& folder,
                          const std::vector<std::string>& personIds);

    // Makes the two print buttons (btn_Preview, RzBitBtn1) work through the program's printing.
    void SetPrinting(TGwyPrinting printing);

    edit::TRegistrationSheet& Form() { return form_; }
    TSheetView& View() { return *view_; }
    // The strip of the record dialogs above the sheet.
    TRecordEditorStrip& RecordEditors() { return *pnlRecords_; }
    edit::TRegistrationRules& Rules() { return rules_; }

    // Closing asks first when the person was changed: the close box, Escape and the close
    // buttons all end here.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // A turn of the mouse wheel anywhere in the window hides the resume editor and ends the
    // in-place edit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TRegistrationCallbacks
    bool AskYesNo(const edit::TFormPrompt& question) override;
    edit::TFormAnswer AskYesNoCancel(const edit::TFormPrompt& question) override;
    void ShowMessage(const edit::TFormPrompt& message) override;
    void ShowError(const edit::TFormPrompt& message, const std::string& details) override;

    // TRegistrationHost
    std::optional<TCodePick> PickCode(TFieldInfo& field) override;
    edit::TPhotoEdit EditPhoto(const std::string& personId) override;
    edit::TResumeFit FitResume(const std::string& text, bool hangingIndent) override;
    void ShowResumeEditor(const edit::TCellRange& range, const std::string& text, int fontSize,
                          int indent) override;
    void HideResumeEditor() override;
    bool ResumeEditorVisible() const override;
    std::string ClipboardText() override;

    // A button of the top panel, left to right in the order made.
    QPushButton* AddButton(const QString& objectName, const QString& caption);

    // The buttons' actions; a failure of the database is shown.
    void btnUpClick();
    void btnDownClick();
    void rzaddClick();
    void rzsaveClick();
    void RzBitBtn3Click();
    void RzExcelClick();
    void PrintClick(TGwyPrintForm form);
    void EscapePressed();
    template <typename Action> void Guarded(Action action);

    // Moving between persons and adding: the grid focused and the current cell framed.
    void FocusSheet();
    // The buttons as the form's state has them, and the status line.
    void ShowState();
    void ShowStatusLine();
    // The resume editor's text laid into the resume cell, once.
    void LeaveResumeEditor();
    void MoveToNamedCell(std::string_view cellName);
    // Around a record dialog opened from the strip: the sheet as shown read into the sets
    // before, the sets written back into the sheet after.
    void RunRecordEditor(const std::function<void()>& runEditor);

    const AppPaths paths_;
    TProgressDisplay* progress_;
    edit::TRegistrationSheet form_;
    TJLEdit resumeBox_;
    edit::TRegistrationRules rules_;
    QWidget* topPanel_;
    QPushButton* btnUp_;
    QPushButton* btnDown_;
    QPushButton* rzadd_;
    QPushButton* btnPreview_ = nullptr;
    QPushButton* btnRegistration_ = nullptr;
    TGwyPrinting printing_;
    TRecordEditorStrip* pnlRecords_;
    TSheetView* view_;
    QLabel* rzPbottom_;
    TResumeEditor* edtJL_;
    // Made after the status line it updates.
    TCurrentCellWatch currentCellWatch_;
    bool leavingResumeEditor_ = false;
    bool shown_ = false;
    std::string cellBeforeShow_;
};

} // namespace osmir::ui
