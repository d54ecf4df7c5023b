// The registration window: the buttons, the sheet view and the status line around the form's
// logic, the questions as message boxes, and what the editing rules ask of a screen.
#include "edit/ui/gwyinfoform.h"

#include "base/errorchain.h"
#include "base/fileio.h"
#include "base/ui/coretext.h"
#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "edit/cellindex.h"
#include "edit/excelexport.h"
#include "edit/ui/photoshow.h"
#include "edit/ui/recordeditorstrip.h"
#include "edit/ui/resumeeditor.h"
#include "edit/ui/sheetview.h"
#include "exchange/ui/progressdisplay.h"
#include "model/ui/codepicker.h"
#include "model/ui/editlink.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <utility>

namespace osmir::ui {

namespace {

const QString kCaption = QStringLiteral("公务员信息维护");
const QString kExcelFilter = QStringLiteral("Excel文件(*.xlsx)");
const QString kExcelExtension = QStringLiteral(".xlsx");
const QString kExcelExported = QStringLiteral("Excel文件已成功导出！");
const QString kExcelFailed = QStringLiteral("Excel文件导出失败！");
const QString kExcelProgress = QStringLiteral("正在导出Excel文件，请稍候...");
// The single export's gauge counts percent.
constexpr int kPercent = 100;
const QString kPrintFailed = QStringLiteral("打印失败！");
// The resume box the resume cell is laid out in: its pixels and the sizes it chooses among.
constexpr int kResumeBoxWidth = 630;
constexpr int kResumeBoxHeight = 520;
constexpr int kResumeMaxSize = 12;
constexpr int kResumeMinSize = 6;

QString Q(const std::string& text) {
    return ToQt(text);
}

// The box the resume cell is laid out in.
TJLEdit ResumeBox() {
    TJLEdit box;
    box.SetWidth(kResumeBoxWidth);
    box.SetHeight(kResumeBoxHeight);
    QFont face(QStringLiteral("仿宋_GB2312"));
    face.setPointSize(edit::TRegistrationSheet::kInitialResumeFontSize);
    box.SetFont(face);
    box.SetMaxSize(kResumeMaxSize);
    box.SetMinSize(kResumeMinSize);
    return box;
}

// The box's lines as a cell holds them: one line break between lines, none after the last
// (the formatter ends every period, the last one too, with a line break).
std::string SheetLines(QString boxText) {
    // Line breaks are made single characters first, so that the loop can chop them one at a time:
    // "a\r\nb\r\n" becomes "a\nb\n" and then "a\nb". A text of line breaks alone ends up empty.
    boxText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (boxText.endsWith(QLatin1Char('\n'))) {
        boxText.chop(1);
    }
    return ToCore(boxText);
}

// The hourglass while a person is read or stored.
class TBusyCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore. Tying the pair to a scope
    // keeps them matched when a read or store throws, and copying is barred because a copy would
    // restore twice.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The progress window of an export while it runs: the export's text over a gauge from 0 to the
// maximum, application-modal so that nothing else starts meanwhile, drawn again each time the
// gauge moves, hidden again however the export ends. Without a display it shows nothing.
class TExportProgress {
public:
    TExportProgress(TProgressDisplay* display, int maximum) : display_(display) {
        if (display_ == nullptr) {
            return;
        }
        QWidget& window = display_->Window();
        // Remembered because the display belongs to the caller and outlives the export; the
        // destructor gives it back.
        previousModality_ = window.windowModality();
        window.hide(); // modality changes only while hidden
        window.setWindowModality(Qt::ApplicationModal);
        display_->SetText(kExcelProgress);
        display_->SetRange(0, maximum);
        display_->SetProgress(0);
        window.show();
        // The export runs in this thread and keeps the event loop from turning, so the window
        // would stay undrawn without this.
        Repaint();
    }
    // The events that waited meanwhile reach the windows while they are still blocked, so
    // that clicks made during the export start nothing.
    ~TExportProgress() {
        if (display_ == nullptr) {
            return;
        }
        // User input is let in only here, with the window still modal. Hiding the window first
        // would let a queued click on, say, the save button take effect.
        QCoreApplication::processEvents();
        QWidget& window = display_->Window();
        window.hide();
        window.setWindowModality(previousModality_);
    }
    TExportProgress(const TExportProgress&) = delete;
    TExportProgress& operator=(const TExportProgress&) = delete;
    TExportProgress(TExportProgress&&) = delete;
    TExportProgress& operator=(TExportProgress&&) = delete;

    void SetProgress(int progress) {
        if (display_ != nullptr) {
            display_->SetProgress(progress);
            Repaint();
        }
    }

private:
    // Excluded clicks and keys are not lost: they stay queued until the destructor delivers them.
    static void Repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    TProgressDisplay* display_;
    Qt::WindowModality previousModality_ = Qt::NonModal;
};

} // namespace

// Members are initialised in the order of their declaration, not of this list. So topPanel_ must
// be declared ahead of the buttons, which AddButton puts on it, form_ ahead of rules_, view_ and
// currentCellWatch_, and view_ ahead of edtJL_, which lives in its viewport. The form and the
// rules receive this window as their callbacks and host while it is still being built.
TFrmGwyInfo::TFrmGwyInfo(const AppPaths& paths, TdtmSQL& dataModule, TOpenCodeStru& codeTables,
                         TProgressDisplay* progress, QWidget* parent)
    : QDialog(parent), paths_(paths), progress_(progress),
      form_(paths, dataModule, codeTables, static_cast<edit::TRegistrationCallbacks&>(*this)),
      resumeBox_(ResumeBox()), rules_(form_, static_cast<edit::TRegistrationHost&>(*this)),
      topPanel_(new QWidget(this)),
      btnUp_(AddButton(QStringLiteral("btnUp"), QStringLiteral("上一位(&P)"))),
      btnDown_(AddButton(QStringLiteral("btnDown"), QStringLiteral("下一位(&N)"))),
      rzadd_(AddButton(QStringLiteral("rzadd"), QStringLiteral("增加(&A)"))),
      pnlRecords_(new TRecordEditorStrip(this)), view_(new TSheetView(form_.Sheet(), rules_, this)),
      rzPbottom_(new QLabel(this)), edtJL_(new TResumeEditor(view_->viewport())),
      currentCellWatch_(form_.Sheet(), [this] { ShowStatusLine(); }) {
    setObjectName(QStringLiteral("FrmGwyInfo"));
    setWindowTitle(kCaption);
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The available area first: where no window manager maximises the window, it still fills
    // the screen.
    if (const QScreen* shownOn = screen(); shownOn != nullptr) {
        setGeometry(shownOn->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);

    // The order of the AddButton calls is the order in the row, so these follow the three buttons
    // made in the initialiser list.
    QPushButton* rzsave = AddButton(QStringLiteral("rzsave"), QStringLiteral("保存(&S)"));
    QPushButton* cancel = AddButton(QStringLiteral("RzBitBtn3"), QStringLiteral("取消(&C)"));
    QPushButton* excel = AddButton(QStringLiteral("RzExcel"), QStringLiteral("导出Excel(&E)"));
    btnPreview_ = AddButton(QStringLiteral("btn_Preview"), QStringLiteral("打印干部任免表(&R)"));
    btnRegistration_ =
        AddButton(QStringLiteral("RzBitBtn1"), QStringLiteral("打印公务员登记表(&J)"));
    // Until the program gives its printing.
    btnPreview_->setEnabled(false);
    btnRegistration_->setEnabled(false);
    QPushButton* close = AddButton(QStringLiteral("RzBitBtn4"), QStringLiteral("关闭(&Q)"));
    // A second close button that takes no room.
    QPushButton* hiddenClose = AddButton(QStringLiteral("RzBitBtn2"), QStringLiteral("关闭"));
    hiddenClose->setFixedWidth(0);
    hiddenClose->setFocusPolicy(Qt::NoFocus);
    // The sheet view keeps every key it is given, so the dialog itself never sees Escape.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Added after the last button, so the spare width gathers on the right. The cast is needed
    // because QLayout itself has no addStretch.
    qobject_cast<QHBoxLayout*>(topPanel_->layout())->addStretch(1);

    connect(btnUp_, &QPushButton::clicked, this, &TFrmGwyInfo::btnUpClick);
    connect(btnDown_, &QPushButton::clicked, this, &TFrmGwyInfo::btnDownClick);
    connect(rzadd_, &QPushButton::clicked, this, &TFrmGwyInfo::rzaddClick);
    connect(rzsave, &QPushButton::clicked, this, &TFrmGwyInfo::rzsaveClick);
    connect(cancel, &QPushButton::clicked, this, &TFrmGwyInfo::RzBitBtn3Click);
    connect(excel, &QPushButton::clicked, this, &TFrmGwyInfo::RzExcelClick);
    connect(btnPreview_, &QPushButton::clicked, this,
            [this] { PrintClick(TGwyPrintForm::Appointment); });
    connect(btnRegistration_, &QPushButton::clicked, this,
            [this] { PrintClick(TGwyPrintForm::Registration); });
    connect(close, &QPushButton::clicked, this, &TFrmGwyInfo::reject);
    connect(hiddenClose, &QPushButton::clicked, this, &TFrmGwyInfo::reject);
    connect(escape, &QShortcut::activated, this, &TFrmGwyInfo::EscapePressed);

    view_->setObjectName(QStringLiteral("Cell1"));
    // The form frames the current cell with its borders.
    view_->SetFocusHintVisible(false);
    rzPbottom_->setObjectName(QStringLiteral("rzPbottom"));
    rzPbottom_->setFrameShape(QFrame::StyledPanel);
    rzPbottom_->setContentsMargins(4, 2, 4, 2);

    connect(edtJL_, &TResumeEditor::KeyPressed, this, [this] { rules_.ResumeEditorKeyPressed(); });
    connect(edtJL_, &TResumeEditor::Left, this, &TFrmGwyInfo::LeaveResumeEditor);
    connect(edtJL_, &TResumeEditor::FormatRequested, this,
            [this] { rules_.FormatResumeInEditor(ToCore(edtJL_->Text())); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topPanel_);
    layout->addWidget(pnlRecords_);
    // The only stretch factor in the column, so the sheet takes the spare height while the other
    // parts keep theirs.
    layout->addWidget(view_, 1);
    layout->addWidget(rzPbottom_);

    // Editors opened from the strip's controls are run inside RunRecordEditor, which brings the
    // sheet and the sets into step before and after them.
    TEditLink::SetEditorSurround(*pnlRecords_, [this](const std::function<void()>& runEditor) {
        RunRecordEditor(runEditor);
    });

    // Installed on the application because wheel events go to whichever child is under the
    // pointer, and a filter on the dialog alone would not see them.
    QApplication::instance()->installEventFilter(this);
    ShowState();
}

TFrmGwyInfo::~TFrmGwyInfo() {
    // Comes first, so that no event is filtered through a window already being taken apart.
    QApplication::instance()->removeEventFilter(this);
    // The view watches the form's sheet: it goes before the form does, not with the other
    // children after every member is gone.
    delete view_;
}

// The first call creates the row's layout, later ones append to it. It runs from the constructor's
// initialiser list, so it may rely on topPanel_ and nothing declared after it.
QPushButton* TFrmGwyInfo::AddButton(const QString& objectName, const QString& caption) {
    if (topPanel_->layout() == nullptr) {
        auto* row = new QHBoxLayout(topPanel_);
        row->setContentsMargins(4, 4, 4, 4);
    }
    QPushButton* button = NewFormButton(topPanel_, objectName, caption);
    button->setAutoDefault(false);
    topPanel_->layout()->addWidget(button);
    return button;
}

// An empty function is allowed and greys both print buttons again.
void TFrmGwyInfo::SetPrinting(TGwyPrinting printing) {
    printing_ = std::move(printing);
    for (QPushButton* button : {btnPreview_, btnRegistration_}) {
        button->setEnabled(static_cast<bool>(printing_));
    }
}

void TFrmGwyInfo::PrintClick(TGwyPrintForm form) {
    if (!printing_) {
        return;
    }
    try {
        printing_(form);
    } catch (const std::exception& error) {
        Prompter::Error(this, kPrintFailed, Prompter::kNoticeCaption, Q(DescribeError(error)));
    }
}

void TFrmGwyInfo::SetPersonList(std::vector<std::string> personIds, int index) {
    form_.SetPersonList(std::move(personIds), index);
}

// The inner block restores the cursor before the state is shown. A failure is not caught here as
// in the button handlers: it passes to the caller, and ShowState is then skipped.
void TFrmGwyInfo::OpenPerson(const std::string& personId) {
    {
        const TBusyCursor busy;
        form_.OpenPerson(personId);
    }
    ShowState();
}

void TFrmGwyInfo::NewPerson() {
    form_.NewPerson();
    ShowState();
}

// Before the first showing the name is also kept, so that showEvent can repeat the move after
// form_.Show(). Of several calls made before then, the last one counts.
void TFrmGwyInfo::MoveToCell(std::string_view cellName) {
    if (!shown_) {
        cellBeforeShow_ = cellName;
    }
    MoveToNamedCell(cellName);
}

// A name the index does not know leaves the current cell as it is.
void TFrmGwyInfo::MoveToNamedCell(std::string_view cellName) {
    const auto cell = form_.Index().Find(cellName);
    if (!cell.has_value()) {
        return;
    }
    edit::TSheet& sheet = form_.Sheet();
    sheet.MoveFrom(sheet.GetCurrentCol(), sheet.GetCurrentRow(), cell->col, cell->row);
    // The highlight is redrawn after the move, since it marks the cell that is current at that
    // moment.
    form_.RefreshHighlight();
    view_->ScrollToCell(cell->col, cell->row);
    ShowStatusLine();
}

void TFrmGwyInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing by the program counts. Spontaneous events come from the window
    // system, for example when a minimised window is restored, and must not start the form again.
    if (shown_ || event->spontaneous()) {
        return;
    }
    shown_ = true;
    form_.Show();
    form_.RefreshHighlight();
    if (!cellBeforeShow_.empty()) {
        // The stored name is emptied as it is handed over, so the move is made once.
        MoveToNamedCell(std::exchange(cellBeforeShow_, {}));
    }
    view_->setFocus();
    ShowStatusLine();
}

// One press undoes one thing: with a cell being edited and the window otherwise ready to close,
// the first Escape cancels the edit and a second one reaches reject().
void TFrmGwyInfo::EscapePressed() {
    // Escape ends what is being typed before it closes the window.
    if (view_->IsEditing()) {
        view_->CancelEdit();
    } else if (!edtJL_->isHidden()) {
        LeaveResumeEditor();
    } else {
        reject();
    }
}

// The close buttons, Escape and the window's own close control all arrive here, so the form is
// asked in one place. When it declines, nothing happens and the window stays.
void TFrmGwyInfo::reject() {
    if (form_.ConfirmClose()) {
        QDialog::reject();
    }
}

bool TFrmGwyInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // Watched objects that are not widgets give null, and wheels turned over other windows,
        // such as a picker or message box, are ignored.
        if (widget != nullptr && widget->window() == this) {
            rules_.MouseWheelTurned();
        }
    }
    // The wheel event is only noticed, not consumed, so the sheet still scrolls.
    return QDialog::eventFilter(watched, event);
}

// For the button handlers, whose exceptions must not escape into Qt's event loop. The state is
// shown after a failure too, because the action may have changed the form before it threw.
template <typename Action> void TFrmGwyInfo::Guarded(Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        Prompter::Error(this, Q(error.what()), Prompter::kNoticeCaption, Q(DescribeError(error)));
    }
    ShowState();
}

void TFrmGwyInfo::btnUpClick() {
    Guarded([this] {
        // Lives inside the action, so when the form throws, unwinding has already restored the
        // cursor by the time Guarded shows the error.
        const TBusyCursor busy;
        if (form_.PreviousPerson()) {
            FocusSheet();
        }
    });
}

void TFrmGwyInfo::btnDownClick() {
    Guarded([this] {
        const TBusyCursor busy;
        if (form_.NextPerson()) {
            FocusSheet();
        }
    });
}

void TFrmGwyInfo::rzaddClick() {
    Guarded([this] {
        if (form_.AddPerson()) {
            FocusSheet();
        }
    });
}

void TFrmGwyInfo::rzsaveClick() {
    Guarded([this] { rules_.Save(); });
}

void TFrmGwyInfo::RzBitBtn3Click() {
    Guarded([this] { form_.CancelChanges(); });
}

// The sheet as it is shown, saved with the person's photo into the file chosen.
void TFrmGwyInfo::RzExcelClick() {
    const QString file =
        Prompter::SaveFile(this, QStringLiteral("导出Excel"), kExcelFilter, kExcelExtension);
    // An empty name means the user left the file dialog without choosing, so there is nothing to
    // export or report.
    if (file.isEmpty()) {
        return;
    }
    try {
        const TBusyCursor busy;
        // Declared after the cursor and so destroyed before it. Both are gone before either the
        // error or the success message appears, which keeps the modal progress window from
        // blocking that message.
        TExportProgress progress(progress_, kPercent);
        edit::ExportPersonWorkbook(form_, std::filesystem::path(ToCore(file)),
                                   edit::kSingleExportNarrower,
                                   [&progress](int percent) { progress.SetProgress(percent); });
    } catch (const std::exception& error) {
        Prompter::Error(this, kExcelFailed, Prompter::kNoticeCaption, Q(DescribeError(error)));
        // Keeps the success message from following a failure.
        return;
    }
    Prompter::Information(this, kExcelExported);
}

// Here the gauge counts persons: for 3 ids it runs from 0 to 3, and a reported done of 0 shows as
// 1. Exceptions are left to the caller, with cursor and progress window put back on the way out.
bool TFrmGwyInfo::ExportExcelFiles(const std::filesystem::path& folder,
                                   const std::vector<std::string>& personIds) {
    const TBusyCursor busy;
    TExportProgress progress(progress_, static_cast<int>(personIds.size()));
    return edit::ExportExcelFiles(
               form_, folder, personIds,
               [&progress](int done, int /*total*/, const std::string& /*personId*/) {
                   progress.SetProgress(done + 1);
               })
        .ok;
}

void TFrmGwyInfo::FocusSheet() {
    view_->setFocus();
    form_.RefreshHighlight();
}

// Brings the buttons in line with the form, and is called after each action that can change them.
// Both navigation buttons follow one condition, so the ends of the list are not told apart here.
void TFrmGwyInfo::ShowState() {
    btnUp_->setEnabled(form_.NavigationEnabled());
    btnDown_->setEnabled(form_.NavigationEnabled());
    rzadd_->setVisible(form_.AddButtonVisible());
    ShowStatusLine();
}

// Also the callback of currentCellWatch_, so the record strip's texts are refreshed together with
// the status line.
void TFrmGwyInfo::ShowStatusLine() {
    rzPbottom_->setText(Q(form_.StatusLine()));
    pnlRecords_->ShowSheetTexts(form_);
}

// The order matters: the resume editor and the cell being edited are committed, then the sheet is
// read, then the editor runs. Reading earlier would leave the editor without the text just typed.
void TFrmGwyInfo::RunRecordEditor(const std::function<void()>& runEditor) {
    // What is being typed goes into the sheet first.
    LeaveResumeEditor();
    if (view_->IsEditing()) {
        view_->CommitEdit();
    }
    form_.ReadSheetForEditor();
    try {
        runEditor();
    } catch (...) {
        // An editor may have changed the sets before it failed, so they are shown on this path as
        // well. The exception is then passed on for the caller to report.
        form_.ShowSetsAfterEditor();
        ShowState();
        throw;
    }
    form_.ShowSetsAfterEditor();
    ShowState();
}

// TRegistrationCallbacks

bool TFrmGwyInfo::AskYesNo(const edit::TFormPrompt& question) {
    return Prompter::Question(this, Q(question.text), false, Q(question.caption));
}

edit::TFormAnswer TFrmGwyInfo::AskYesNoCancel(const edit::TFormPrompt& question) {
    switch (Prompter::QuestionWithCancel(this, Q(question.text), QuestionAnswer::Yes,
                                         Q(question.caption))) {
    case QuestionAnswer::Yes:
        return edit::TFormAnswer::Yes;
    case QuestionAnswer::No:
        return edit::TFormAnswer::No;
    case QuestionAnswer::Cancel:
        break;
    }
    // Cancel shares this return with whatever value the switch does not name, so an unexpected
    // answer never counts as Yes or No.
    return edit::TFormAnswer::Cancel;
}

void TFrmGwyInfo::ShowMessage(const edit::TFormPrompt& message) {
    Prompter::Information(this, Q(message.text), Q(message.caption));
}

void TFrmGwyInfo::ShowError(const edit::TFormPrompt& message, const std::string& details) {
    Prompter::Error(this, Q(message.text), Q(message.caption), Q(details));
}

// TRegistrationHost

std::optional<TCodePick> TFrmGwyInfo::PickCode(TFieldInfo& field) {
    TCodeTree picker;
    // Leaving the picker without a choice gives an empty optional, which keeps it distinct from a
    // picked code.
    if (!picker.Execute(field)) {
        return std::nullopt;
    }
    return TCodePick{picker.SelectedCode(), picker.SelectedCaption()};
}

edit::TPhotoEdit TFrmGwyInfo::EditPhoto(const std::string& personId) {
    TfrmPhotoShow viewer(paths_, this);
    viewer.SetPersonId(personId);
    switch (viewer.Execute()) {
    case TPhotoChange::Replaced:
        // The picture's bytes are handed over, not the path, so the result does not depend on the
        // file or the viewer afterwards.
        return {edit::TPhotoEdit::TKind::Replaced, ReadWholeFile(viewer.PhotoFile())};
    case TPhotoChange::Cleared:
        return {edit::TPhotoEdit::TKind::Removed, {}};
    case TPhotoChange::Unchanged:
        break;
    }
    return {};
}

edit::TResumeFit TFrmGwyInfo::FitResume(const std::string& text, bool hangingIndent) {
    // One box is reused for all fits, so the size, indent and text must be read after this call
    // and before the next.
    resumeBox_.FitText(Q(text), hangingIndent);
    return {resumeBox_.FontSize(), resumeBox_.GetIndent(), SheetLines(resumeBox_.GetText())};
}

void TFrmGwyInfo::ShowResumeEditor(const edit::TCellRange& range, const std::string& text,
                                   int fontSize, int indent) {
    // An editor already open keeps its place and is only refilled.
    if (edtJL_->isHidden()) {
        // Over the cell's merged range as the view is scrolled now, inside what it shows.
        const QRect cell = view_->CellRect(range.col1, range.row1);
        // A cell reaching past the visible part is clipped to it, less the bottom pixel row: in a
        // viewport 600 pixels high the editor ends at 599.
        edtJL_->setGeometry(cell.intersected(view_->viewport()->rect().adjusted(0, 0, 0, -1)));
    }
    edtJL_->Fill(Q(text), fontSize, indent);
    edtJL_->show();
    edtJL_->raise();
    // Focus is asked for after show(), since a hidden widget cannot take it.
    edtJL_->setFocus();
}

// Called from outside a leave, it hands over to LeaveResumeEditor, which sets the flag and passes
// the text to the rules. If the rules call back here while handling it, the flag is set and the
// editor is really hidden. Without the flag the two methods would call each other endlessly.
void TFrmGwyInfo::HideResumeEditor() {
    if (edtJL_->isHidden()) {
        return;
    }
    if (!leavingResumeEditor_) {
        // Hidden by the rules (a save, the wheel): what was typed is laid into the cell first,
        // as when the editor is left.
        LeaveResumeEditor();
        return;
    }
    edtJL_->hide();
    view_->setFocus();
}

// Does nothing when the editor is hidden or a leave is already under way, so callers need not
// check and the typed text is passed on once, even if hiding the editor reports another leave.
void TFrmGwyInfo::LeaveResumeEditor() {
    if (leavingResumeEditor_ || edtJL_->isHidden()) {
        return;
    }
    {
        // The flag is put back at the end of the block even if the rules throw, so a failed leave
        // can be tried again.
        const QScopedValueRollback leaving(leavingResumeEditor_, true);
        rules_.ResumeEditorLeft(ToCore(edtJL_->Text()));
    }
    // Covers the case where the rules took the text without asking for the editor to be hidden.
    if (!edtJL_->isHidden()) {
        edtJL_->hide();
        view_->setFocus();
    }
}

bool TFrmGwyInfo::ResumeEditorVisible() const {
    // isHidden() tells whether the editor itself was hidden, whereas isVisible() would also be
    // false while the window is not shown.
    return !edtJL_->isHidden();
}

std::string TFrmGwyInfo::ClipboardText() {
    return ToCore(QGuiApplication::clipboard()->text());
}

} // namespace osmir::ui
