// The registration form's editing rules on the sheet.
#include "edit/registrationrules.h"

#include "base/errorchain.h"
#include "base/xmlchars.h"
#include "edit/a02common.h"
#include "edit/basecommon.h"
#include "edit/cellindex.h"
#include "edit/posttitles.h"
#include "edit/registrationcells.h"
#include "edit/registrationsheet.h"
#include "edit/sheet.h"
#include "edit/sheetmessages.h"
#include "edit/typedtext.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/setcodes.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace osmir::edit {

namespace {

// Turns the sheet's events into cursor moves, edits, code picks, revealed rows, and photo and
// resume changes, keeping the cells and the set fields behind them in step. Typed, picked, pasted
// and cleared texts pass through OnChangeCell, which marks the form changed and writes the
// companion fields. OnAllowEditCell records the edited cell, on which HandleKey and OnEditFinish
// rely until the edit ends. The form holds the resume and the host lays it out; its indent is
// remembered between the two. Writing a field moves its set's current row, so code that follows
// selects its row again.
constexpr std::string_view kPhotoCell = "photo";
constexpr std::string_view kResumeCell = "JL";
constexpr std::string_view kButtonMark = "btn_";
constexpr std::string_view kPostTitlesButton = "btn_ZW";
constexpr std::string_view kRewardsTextButton = "btn_UJC";
constexpr std::string_view kAssessmentTextButton = "btn_UNDKH";
constexpr std::string_view kPostsButton = "btn_A0192";
constexpr std::string_view kFirstPartyCell = "A0141A";
constexpr std::string_view kShortTitleField = "A0192";
constexpr std::string_view kFullTitleField = "A0192A";
constexpr std::string_view kRewardsTextField = "JCQK";
constexpr std::string_view kAssessmentTextField = "NDKHJG";

constexpr std::string_view kPostOrgField = "A0201";
constexpr std::string_view kPostNameField = "A0215B";
constexpr std::string_view kPostCategoryField = "A0222";
constexpr std::string_view kSortIdCellField = "A02SORTID";
constexpr std::string_view kSortIdKey = "A02SORTID_";
constexpr std::string_view kSortIdField = "SORTID";
constexpr std::string_view kPostNameKey = "A0215B_";
constexpr std::string_view kOrgCategoryAttr = "B0131";
// The code of a post name typed rather than picked.
constexpr std::string_view kTypedPostName = "ZZZZ";
constexpr std::string_view kPickButton = "..";
constexpr std::string_view kCivilServantPost = "公务员、参照管理人员岗位";
constexpr std::string_view kCivilServantPostCode = "01";

constexpr std::string_view kSaveFirst = "请先保存信息,再更新！";
constexpr std::string_view kClearRowItem = "清空本行数据(&Q)";
constexpr std::string_view kClearPhotoItem = "清空照片(&Q)";
constexpr std::string_view kPhotoMenuPrefix = "pho";
// The multi-row sets, whose rows the menu clears.
constexpr std::array<std::string_view, 7> kRowMenuPrefixes = {"A06", "A61", "A60", "A08",
                                                              "A02", "A14", "A11"};

// A revealed row is entered at its third column; a revealed post above its organisation, on
// the first row of its five.
constexpr int kRevealColumn = 3;
// The category cell lies on the middle row of a post's block: with the category on row 40 the
// block is rows 38 to 42.
constexpr int kPostBlockHalf = 2;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string Plain(std::string_view name) {
    return TCellIndex::PlainName(name);
}

bool IsRowMenuCell(std::string_view name) {
    return std::any_of(kRowMenuPrefixes.begin(), kRowMenuPrefixes.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

} // namespace

TRegistrationRules::TRegistrationRules(TRegistrationSheet& form, TRegistrationHost& host)
    : form_(form), host_(host) {
    // The index maps names to positions, while a walk needs the name at a position, so the map is
    // turned round. The list is sized by the highest position, not by the number of names:
    // positions 0, 1 and 4 give five slots, and the empty names at 2 and 3 are skipped by
    // WalkTabOrder.
    const TCellIndex::TTabOrder& order = form_.Index().TabOrder();
    std::size_t size = 0;
    for (const auto& entry : order) {
        size = std::max(size, static_cast<std::size_t>(entry.second) + 1);
    }
    tabNames_.resize(size);
    for (const auto& [name, position] : order) {
        tabNames_.at(static_cast<std::size_t>(position)) = name;
    }
    // The form calls this back when it shows a stored resume. The lambda holds `this`, so it must
    // be taken away before the rules are gone.
    form_.SetResumeLayout([this](const std::string& text) { return LayOutStoredResume(text); });
}

TRegistrationRules::~TRegistrationRules() {
    // Removes the callback that points into this object. The form is used here, so it has to
    // outlive the rules.
    form_.SetResumeLayout({});
}

// --- cells and framing -----------------------------------------------------------------------

TCellPos TRegistrationRules::CurrentCell() const {
    // A merged block stands for one cell, known by its first column and row. Positions compared
    // with each other, such as the edited cell and the current one, must both be reduced this way.
    const TSheet& sheet = form_.Sheet();
    const TCellRange range = sheet.GetMergedRange(sheet.GetCurrentCol(), sheet.GetCurrentRow());
    return {range.col1, range.row1};
}

std::string TRegistrationRules::NameAt(int col, int row) const {
    const TCellRange range = form_.Sheet().GetMergedRange(col, row);
    return form_.Sheet().GetCellName(range.col1, range.row1);
}

// Locked cells get no frame, with the photo cell as the exception: nobody types into it, yet the
// cursor can stand on it.
bool TRegistrationRules::IsFramable(int col, int row) const {
    const std::string name = NameAt(col, row);
    if (name.empty()) {
        return false;
    }
    const TCellRange range = form_.Sheet().GetMergedRange(col, row);
    return form_.Sheet().GetCellInput(range.col1, range.row1) != kInputLocked ||
           Plain(name) == kPhotoCell;
}

void TRegistrationRules::FrameCell(int col, int row, int style) {
    if (IsFramable(col, row)) {
        form_.FrameRange(form_.Sheet().GetMergedRange(col, row), style);
    }
}

void TRegistrationRules::MoveCurrent(int col, int row) {
    // Read before the move, because afterwards CurrentCell gives the new position and the thick
    // frame would stay on the cell that was left.
    const TCellPos from = CurrentCell();
    form_.Sheet().MoveFrom(from.col, from.row, col, row);
    FrameCell(from.col, from.row, kBorderFrame);
    FrameCell(col, row, kBorderThick);
}

void TRegistrationRules::OnSelChanged(int /*oldCol*/, int /*oldRow*/, int newCol, int newRow) {
    FrameCell(newCol, newRow, kBorderThick);
}

// Leaves `approve` as it came, so the move is not prevented; it just takes the thick frame off the
// cell being left, and OnSelChanged puts it on the one entered.
void TRegistrationRules::OnAllowMove(int oldCol, int oldRow, int /*newCol*/, int /*newRow*/,
                                     int& /*approve*/) {
    FrameCell(oldCol, oldRow, kBorderFrame);
}

// --- keys --------------------------------------------------------------------------------------

void TRegistrationRules::OnKeyDown(int& key, TShiftState shift) {
    try {
        HandleKey(key, shift);
    } catch (const std::exception&) { // a key never fails the form
    }
}

// A key set to kNone has been used up here; a return without that leaves the key as it came, as
// for an arrow pressed inside a cell being edited.
void TRegistrationRules::HandleKey(int& key, TShiftState shift) {
    // Shift+Tab is the backward walk; every other key with Shift alone is the typed character's.
    if (shift.OnlyShift() && key != keys::kTab) {
        key = keys::kNone;
        return;
    }
    const TCellPos cell = CurrentCell();
    const std::string name = NameAt(cell.col, cell.row);
    if (name.empty()) {
        return;
    }
    const std::string plain = Plain(name);
    if (key == keys::kDelete) {
        // The photo is held by the form and not as the cell's text, so it is removed there; other
        // cells go through ClearCellValue, which empties their fields too.
        if (plain == kPhotoCell) {
            form_.PhotoRemoved();
        } else {
            ClearCellValue(cell.col, cell.row);
        }
        key = keys::kNone;
        return;
    }
    if (key == keys::kEnter) {
        // Enter does not walk on from a button cell. Elsewhere one Enter is swallowed when
        // RevealNextRow has disarmed it: the cursor then already stands on the revealed row and
        // would leave it at once. That Enter arms the next one.
        if (Contains(plain, kButtonMark) || !enterArmed_) {
            key = keys::kNone;
            enterArmed_ = true;
            return;
        }
        if (plain == kPhotoCell) {
            EditPhoto();
        }
        WalkTabOrder(name, TWalk::Forward);
        key = keys::kNone;
        return;
    }
    // While this very cell is being edited the arrows move the caret in its text and Tab alone
    // walks. The position is compared as well, since editing_ can still be set when the cursor
    // stands elsewhere.
    const bool editingHere = editing_ && cell.col == editCol_ && cell.row == editRow_;
    const std::optional<TWalk> walk =
        editingHere && key != keys::kTab ? std::nullopt : WalkOfKey(key, shift);
    if (!walk) {
        return;
    }
    // A backward walk that reaches no cell becomes a forward one, so Left on the first reachable
    // cell goes to the next one instead of doing nothing.
    if (!WalkTabOrder(name, *walk) && *walk == TWalk::Backward) {
        WalkTabOrder(name, TWalk::Forward);
    }
    // The key is used up even when neither direction found a cell.
    key = keys::kNone;
}

std::optional<TRegistrationRules::TWalk> TRegistrationRules::WalkOfKey(int key, TShiftState shift) {
    switch (key) {
    case keys::kRight:
    case keys::kDown:
        return TWalk::Forward;
    case keys::kLeft:
    case keys::kUp:
        return TWalk::Backward;
    case keys::kTab:
        // Ctrl+Tab walks backward as Shift+Tab does. Arrows with Shift alone do not arrive here,
        // since HandleKey has dropped them before.
        return shift.ctrl || shift.shift ? TWalk::Backward : TWalk::Forward;
    default:
        return std::nullopt;
    }
}

bool TRegistrationRules::WalkTabOrder(std::string_view fromName, TWalk walk) {
    const TCellIndex::TTabOrder& order = form_.Index().TabOrder();
    const auto from = order.find(std::string(fromName));
    if (from == order.end()) {
        return false;
    }
    const TCellPos cell = CurrentCell();
    // The predicate moves the cursor itself: any_of stops at the first name TryMoveTo accepts, so
    // the search and the move are one step. Empty names are the gaps in the tab positions.
    const auto accepts = [this, cell](const std::string& name) {
        return !name.empty() && TryMoveTo(cell.col, cell.row, name);
    };
    const auto start = tabNames_.begin() + from->second;
    if (walk == TWalk::Forward) {
        return std::any_of(start + 1, tabNames_.end(), accepts);
    }
    // A reverse iterator made from `start` refers to the element before it, so the starting cell
    // is not tried in either direction: from position 5, forward begins at 6 and backward at 4.
    return std::any_of(std::make_reverse_iterator(start), tabNames_.rend(), accepts);
}

bool TRegistrationRules::TryMoveTo(int oldCol, int oldRow, std::string_view name) {
    const std::optional<TcellPositioin> place = form_.Index().Find(name);
    if (!place) {
        return false;
    }
    const TSheet& sheet = form_.Sheet();
    // Locked cells and cells in hidden rows are passed over, so rows not yet revealed are no stops
    // of the walk. The photo cell is exempt from both tests.
    const bool open = !sheet.IsRowHidden(place->row) &&
                      sheet.GetCellInput(place->col, place->row) != kInputLocked;
    if (!open && Plain(name) != kPhotoCell) {
        return false;
    }
    form_.Sheet().MoveFrom(oldCol, oldRow, place->col, place->row);
    FrameCell(oldCol, oldRow, kBorderFrame);
    FrameCell(place->col, place->row, kBorderThick);
    return true;
}

// --- editing -----------------------------------------------------------------------------------

void TRegistrationRules::OnAllowEditCell(int col, int row, int& approve) {
    // Recorded even when the edit is refused below; editing_, set at the end, says whether the
    // position counts.
    editCol_ = col;
    editRow_ = row;
    const std::string plain = Plain(NameAt(col, row));
    if (plain == kResumeCell) {
        // The resume is edited in the host's editor, so the sheet's own edit of the cell is
        // refused.
        OpenResumeEditor();
        approve = 0;
    } else if (TakesTextFromPicker(plain)) {
        // Without a picked code the cell is emptied and typing refused; with one, the caption may
        // be edited.
        if (ClearIfNoCode(col, row)) {
            approve = 0;
        }
    } else if (Contains(plain, kPostNameKey)) {
        if (const std::optional<int> post = RowOfCell(plain)) {
            // Run before the button is looked at, because the rule adds or removes that button
            // according to the category of the row's organisation.
            ApplyPostNameRule(form_.GetCellValueByName(RowCellName(kPostOrgField, *post)), *post);
        }
        // With a button, the post name must have a code. A name typed earlier has just received
        // the code for typed names and stays editable; an empty cell has none and has to be
        // picked. Without a button the name is typed freely.
        if (!form_.Sheet().GetCellButtonText(col, row).empty() && ClearIfNoCode(col, row)) {
            approve = 0;
        }
    }
    // Only an edit that starts keeps the arrows inside the cell.
    editing_ = approve != 0;
}

void TRegistrationRules::OnAllowInputFormula(int /*col*/, int /*row*/, int& approve) {
    approve = 0;
}

void TRegistrationRules::OnEditFinish(std::string& text, int& approve) {
    if (host_.ResumeEditorVisible()) {
        host_.HideResumeEditor();
    }
    // The edit may end because the current cell moved on: its text is the edited cell's.
    const TCellPos cell = editing_ ? TCellPos{editCol_, editRow_} : CurrentCell();
    // Reset after the cell was chosen and before the early returns, so that on each path the
    // arrows walk between cells again.
    editing_ = false;
    // `approve` doubles as a signal: with this code the text is a stored resume to be laid out,
    // and the current cell does not matter.
    if (approve == TBaseCommon::kResumeApprovalCode) {
        text = LayOutStoredResume(text);
        return;
    }
    const std::string plain = Plain(NameAt(cell.col, cell.row));
    if (plain == kResumeCell) {
        // The text handed in is replaced by the form's own wrapped one, together with the font
        // size it was wrapped for; a different size would break the lines elsewhere.
        form_.Sheet().SetCellFontSize(cell.col, cell.row, form_.ResumeFontSize());
        text = form_.ResumeDisplay();
        return;
    }
    text = CleanTypedText(plain, std::move(text));
}

// True means that the cell has no code, also when its text was empty already; it does not mean
// that something was removed.
bool TRegistrationRules::ClearIfNoCode(int col, int row) {
    TSheet& sheet = form_.Sheet();
    if (!sheet.GetCellValue(col, row).empty()) {
        return false;
    }
    sheet.SetCellText(col, row, {});
    return true;
}

// `text` is changed in place: forbidden characters go, and a caption without its code is emptied.
// A caller that has already written the cell writes it again afterwards to show the result.
void TRegistrationRules::OnChangeCell(int col, int row, std::string& text) {
    StripXmlForbiddenChars(text);
    form_.MarkChanged();
    const std::string plain = Plain(NameAt(col, row));
    SetCompanionFields(plain, text);
    if (Contains(plain, kSortIdKey)) {
        if (const std::optional<int> post = RowOfCell(plain)) {
            CopySortIdToSameOrganisation(*post, text);
        }
    }
}

void TRegistrationRules::SetCompanionFields(std::string_view plainName, std::string& text) {
    const std::optional<int> row = RowOfCell(plainName);
    const std::optional<TcellPositioin> place = form_.Index().Find(plainName);
    if (!row || !place) {
        return;
    }
    for (const TCellCompanion& companion : kCellCompanions) {
        if (!Contains(plainName, companion.key)) {
            continue;
        }
        // A caption without its code is no caption: the cell and its field are emptied alike.
        if (companion.clearIfNoCode && ClearIfNoCode(place->col, place->row)) {
            text.clear();
        }
        // The row in the cell's name picks the row of the set: a text entered in A0801B_1 goes to
        // A0801A of row 1.
        SetRowField(SetCodeOfCell(plainName), *row, companion.field, text);
    }
}

void TRegistrationRules::CopySortIdToSameOrganisation(int row, const std::string& sortId) {
    const std::string org = form_.GetCellTextByName(RowCellName(kPostOrgField, row));
    // Without this, rows with an empty organisation cell would count as one organisation and share
    // the sort id.
    if (org.empty()) {
        return;
    }
    for (int other = 0; other < TA02Common::kRowSlots; ++other) {
        // Organisations are compared by the text shown, not by code. With X, Y, X in rows 0 to 2,
        // a sort id of 5 entered in row 0 is copied to row 2, and row 1 keeps its own. Both the
        // cell and the field behind it are written.
        if (other != row && form_.GetCellTextByName(RowCellName(kPostOrgField, other)) == org) {
            form_.SetCellTextByName(RowCellName(kSortIdCellField, other), sortId);
            SetRowField(kPostsSet, other, kSortIdField, sortId);
        }
    }
}

void TRegistrationRules::SetRowField(std::string_view setCode, int row, std::string_view field,
                                     std::string value) {
    if (setCode.empty()) {
        return;
    }
    TCommonStru& set = TRegistrationSheet::SetByCode(setCode);
    // The sheet can have more row cells than the set has rows, and such a cell has no field to
    // write. Otherwise the set is left standing on `row`.
    if (row < 0 || row >= set.RowCount()) {
        return;
    }
    set.SetRowIndex(row);
    if (TFieldInfo* info = set.FindField(field)) {
        info->SetValue(std::move(value));
    }
}

void TRegistrationRules::ClearCellValue(int col, int row) {
    const TCellRange range = form_.Sheet().GetMergedRange(col, row);
    TSheet& sheet = form_.Sheet();
    const std::string name = sheet.GetCellName(range.col1, range.row1);
    // Buttons and cells nobody types into keep what they show.
    if (name.empty() || Contains(name, kButtonMark) ||
        sheet.GetCellInput(range.col1, range.row1) == kInputLocked) {
        return;
    }
    const std::string plain = Plain(name);
    form_.MarkChanged();
    sheet.SetCellText(range.col1, range.row1, {});
    std::string emptied;
    // Passing the empty text through OnChangeCell empties the caption fields and carries an
    // emptied sort id to the same organisation's other rows. It does not write the cell's own
    // field, so that follows on the next line.
    OnChangeCell(range.col1, range.row1, emptied);
    SetRowField(SetCodeOfCell(plain), RowOfCell(plain).value_or(0), FieldOfCell(plain), {});
    sheet.SetCellValue(range.col1, range.row1, {});
    // The form holds the resume apart from the cell, and the old text would return when the editor
    // is next opened. An emptied first party cell needs the party rule again, as after a pick.
    if (plain == kResumeCell) {
        form_.SetResume({}, {}, form_.ResumeFontSize());
    } else if (plain == kFirstPartyCell) {
        form_.ApplyPartyRule();
    }
}

void TRegistrationRules::OnDropCellSelected(int col, int row) {
    const TCellRange range = form_.Sheet().GetMergedRange(col, row);
    TSheet& sheet = form_.Sheet();
    std::string text = sheet.GetCellDisplayText(range.col1, range.row1);
    // A text outside the table gets "0", so the value is not empty after a pick: 女 gives "2", an
    // unlisted text "0".
    sheet.SetCellValue(range.col1, range.row1, std::string(DropDownCode(text)));
    // A pick changes the person as typing does.
    OnChangeCell(range.col1, range.row1, text);
}

// --- codes and posts ---------------------------------------------------------------------------

void TRegistrationRules::ApplyPostNameRule(std::string_view orgCode, int row) {
    const std::optional<TcellPositioin> place =
        form_.Index().Find(RowCellName(kPostNameField, row));
    if (!place) {
        return;
    }
    // Stays empty without an organisation table, without a code or for an unknown organisation.
    // Empty is no listed category, so the post name is then typed.
    std::string category;
    const TOpenCode* orgs = form_.OrgTable();
    if (orgs != nullptr && !orgCode.empty()) {
        if (const TNodeInfos* node = orgs->FindNode(orgCode)) {
            category = node->GetAttr(kOrgCategoryAttr.data());
        }
    }
    TSheet& sheet = form_.Sheet();
    // For a typed post name the button and the code go, while the text stays as it is.
    if (!IsPostNameCategory(category)) {
        sheet.RemoveButtonCell(place->col, place->row);
        sheet.SetCellValue(place->col, place->row, {});
        return;
    }
    sheet.MakeButtonCell(place->col, place->row, std::string(kPickButton));
    // A text without a code was typed before the name had to be picked. The code for typed names
    // keeps OnAllowEditCell from clearing it, and a code already there is not replaced.
    if (!sheet.GetCellDisplayText(place->col, place->row).empty() &&
        sheet.GetCellValue(place->col, place->row).empty()) {
        sheet.SetCellValue(place->col, place->row, std::string(kTypedPostName));
    }
}

void TRegistrationRules::PickCodeForCell(std::string_view name) {
    const std::string plain = Plain(name);
    const std::string_view setCode = SetCodeOfCell(plain);
    const std::optional<int> row = RowOfCell(plain);
    const std::optional<TcellPositioin> place = form_.Index().Find(plain);
    if (setCode.empty() || !row || !place) {
        return;
    }
    TCommonStru& set = TRegistrationSheet::SetByCode(setCode);
    if (*row >= set.RowCount()) {
        return;
    }
    // The picker works on the field of the set's current row, so the row of the cell is selected
    // first.
    set.SetRowIndex(*row);
    TFieldInfo* field = set.FindField(FieldOfCell(plain));
    if (field == nullptr) {
        return;
    }
    const std::optional<TCodePick> pick = host_.PickCode(*field);
    // No pick means the user cancelled and the cell stays as it is. A pick with empty code and
    // caption goes on and clears the cell.
    if (!pick) {
        return;
    }
    TSheet& sheet = form_.Sheet();
    // The cell's own name says whether it shows a caption only.
    if (!Contains(sheet.GetCellName(place->col, place->row), "@")) {
        sheet.SetCellValue(place->col, place->row, pick->Code);
    }
    std::string caption = pick->Caption;
    StripXmlForbiddenChars(caption);
    sheet.SetCellText(place->col, place->row, caption);
    // Comes after the code is written, since OnChangeCell empties the caption of a picker cell
    // that has none. It may change `caption`, which is why the cell's text is written once more.
    OnChangeCell(place->col, place->row, caption);
    sheet.SetCellText(place->col, place->row, caption);
    // The new organisation decides whether the post name of the same row is picked or typed: a
    // pick in A0201_2 adjusts A0215B_2.
    if (FieldOfCell(plain) == kPostOrgField) {
        ApplyPostNameRule(pick->Code, *row);
    }
}

// --- button cells ------------------------------------------------------------------------------

void TRegistrationRules::OnButtonCellClicked(int col, int row, int /*sheetIndex*/) {
    const TCellRange range = form_.Sheet().GetMergedRange(col, row);
    const std::string name = NameAt(col, row);
    const std::string plain = Plain(name);
    // These buttons are refused while the form is unsaved. The post titles, for one, are composed
    // from the stored rows and would miss what stands in the sheet alone.
    const bool composes =
        plain == kPostTitlesButton || plain == kRewardsTextButton || plain == kAssessmentTextButton;
    if (composes && !form_.Saved()) {
        form_.Callbacks().ShowMessage(
            {std::string(TSheetMessages::kCaption), std::string(kSaveFirst)});
        return;
    }
    if (plain == kPostTitlesButton) {
        UpdatePostTitlesNow();
    } else if (plain == kRewardsTextButton) {
        ComposeSummary(kRewardsTextField, form_.A14().ComposeRewardsText());
    } else if (plain == kAssessmentTextButton) {
        ComposeSummary(kAssessmentTextField, form_.A61().ComposeAssessmentText());
    } else if (plain == kPostsButton) {
        // This button is also listed among the reveal groups, so it has to be tested before the
        // general button branch, which would show a single row instead of a post's whole block.
        RevealNextPostGroup();
    } else if (Contains(plain, kButtonMark)) {
        // A button that is in no reveal group does nothing.
        if (const std::optional<int> rows = RevealGroupRows(plain)) {
            RevealNextRow(*rows, range.row1);
        }
    } else if (CurrentCell() == TCellPos{range.col1, range.row1}) {
        // Reached when the clicked cell is already the current one; a click on another cell opens
        // no picker.
        PickCodeForCell(name);
        if (plain == kFirstPartyCell) {
            form_.ApplyPartyRule();
        }
    }
}

void TRegistrationRules::UpdatePostTitlesNow() {
    const TOpenCode* orgs = form_.OrgTable();
    // Tested before the cells are emptied, so that without an organisation tree the titles shown
    // remain.
    if (orgs == nullptr || orgs->RootNode() == nullptr) {
        return;
    }
    // UpdatePostTitles fills empty cells only. Emptying both first makes this button replace
    // titles the user typed, which a save would keep.
    form_.SetCellTextByName(kShortTitleField, {});
    form_.SetCellTextByName(kFullTitleField, {});
    try {
        const std::optional<TPostTitles> titles =
            UpdatePostTitles(form_.DataModule(), form_.PersonId(), form_.TitleCells());
        TCommonStru& base = TRegistrationSheet::SetByCode(kBaseRecordSet);
        base.First();
        // UpdatePostTitles stores the titles and shows them in their cells; the base record held
        // in memory is brought into line here. When nothing was composed both fields become empty.
        base.FieldByName(kShortTitleField).SetValue(titles ? titles->shortTitle : std::string());
        base.FieldByName(kFullTitleField).SetValue(titles ? titles->fullTitle : std::string());
    } catch (const std::exception& error) {
        form_.Callbacks().ShowError({std::string(TSheetMessages::kCaption), error.what()},
                                    DescribeError(error));
    }
    form_.Sheet().Redraw();
}

void TRegistrationRules::ComposeSummary(std::string_view field, const std::string& text) {
    TCommonStru& base = TRegistrationSheet::SetByCode(kBaseRecordSet);
    base.First();
    base.FieldByName(field).SetValue(text);
    form_.SetCellTextByName(field, text);
    // A summary reaches just the cell and the record in memory, unlike the post titles, which are
    // stored at once; the form therefore counts as unsaved.
    form_.MarkChanged();
}

void TRegistrationRules::RevealNextRow(int count, int buttonRow) {
    TSheet& sheet = form_.Sheet();
    // One click shows one row, the first hidden one of the group. A button on row 20 with count 4
    // looks at rows 17 to 20; on row 2 the range would begin at -1, so it starts at 1. With no
    // hidden row left nothing happens.
    for (int row = std::max(1, buttonRow - count + 1); row <= buttonRow; ++row) {
        if (!sheet.IsRowHidden(row)) {
            continue;
        }
        sheet.ShowRows(row, row);
        MoveCurrent(kRevealColumn, row);
        // The click may have come from Enter on the button: that Enter moves nowhere.
        enterArmed_ = false;
        sheet.Redraw();
        return;
    }
}

void TRegistrationRules::RevealNextPostGroup() {
    std::optional<TcellPositioin> category;
    int post = 1;
    // Slot 0 is not searched. The loop stops at the first post whose category cell lies in a
    // hidden row, and `category` then holds its place.
    for (; post < TA02Common::kRowSlots; ++post) {
        category = form_.Index().Find(RowCellName(kPostCategoryField, post));
        if (category && form_.Sheet().IsRowHidden(category->row)) {
            break;
        }
    }
    if (!category) {
        return;
    }
    // When no post is hidden the loop ends with `post` one past the last slot, while `category`
    // still belongs to the last one. The clamp makes them agree, so the click takes the cursor to
    // the last post.
    post = std::min(post, TA02Common::kRowSlots - 1);
    TSheet& sheet = form_.Sheet();
    sheet.ShowRows(category->row - kPostBlockHalf, category->row + kPostBlockHalf);
    // The default category is written as text and code together, and just where the cell shows
    // nothing, so a category already chosen is kept.
    if (sheet.GetCellDisplayText(category->col, category->row).empty()) {
        sheet.SetCellText(category->col, category->row, std::string(kCivilServantPost));
        sheet.SetCellValue(category->col, category->row, std::string(kCivilServantPostCode));
    }
    // The cursor goes to the shown post's organisation, where its entry begins; a template
    // without that cell keeps the cursor where it is.
    if (const auto organisation = form_.Index().Find(RowCellName(kPostOrgField, post))) {
        const TCellPos from = CurrentCell();
        sheet.MoveFrom(from.col, from.row, organisation->col, organisation->row);
    }
    form_.RefreshHighlight();
}

// --- menu, clipboard, photo --------------------------------------------------------------------

void TRegistrationRules::OnMenuStart(int col, int row, int /*section*/) {
    const std::string name = NameAt(col, row);
    // The menu is offered by the name's prefix; the choice comes back to OnMenuCommand with the
    // row it was opened on.
    if (IsRowMenuCell(name)) {
        form_.Sheet().AddMenuItem(kClearRowCommand, std::string(kClearRowItem));
    } else if (name.starts_with(kPhotoMenuPrefix)) {
        form_.Sheet().AddMenuItem(kClearPhotoCommand, std::string(kClearPhotoItem));
    }
}

void TRegistrationRules::OnMenuCommand(int /*col*/, int row, int itemId) {
    if (itemId == kClearRowCommand) {
        ClearRow(row);
    } else if (itemId == kClearPhotoCommand) {
        form_.PhotoRemoved();
    }
}

void TRegistrationRules::ClearRow(int row) {
    TSheet& sheet = form_.Sheet();
    for (int col = 1; col <= sheet.GetColCount(); ++col) {
        const std::string name = sheet.GetCellName(col, row);
        if (name.empty() || Contains(name, kButtonMark)) {
            continue;
        }
        const std::optional<TcellPositioin> place = form_.Index().Find(name);
        if (!place || sheet.GetCellInput(place->col, place->row) == kInputLocked) {
            continue;
        }
        sheet.SetCellText(col, row, {});
        sheet.SetCellValue(col, row, {});
        // Emptying the cell alone would leave the record's fields filled. This call empties them,
        // with their companions, and marks the form changed; the row itself remains in the set.
        ClearCellValue(col, row);
    }
    sheet.Redraw();
}

void TRegistrationRules::OnCut(int& approve) {
    // Cutting is refused for every cell; Delete and the row menu empty a cell together with its
    // fields.
    approve = 0;
}

void TRegistrationRules::OnPaste(int col, int row, int& approve) {
    // The sheet's own paste is refused and PasteInto does the work, so that the text is cleaned
    // and the companion fields follow.
    approve = 0;
    const TCellRange range = form_.Sheet().GetMergedRange(col, row);
    PasteInto(range.col1, range.row1);
}

void TRegistrationRules::PasteInto(int col, int row) {
    TSheet& sheet = form_.Sheet();
    const std::string plain = Plain(sheet.GetCellName(col, row));
    // The resume is changed in its editor only, where it is laid out again.
    if (sheet.GetCellInput(col, row) == kInputLocked ||
        !sheet.GetCellButtonText(col, row).empty() || plain == kResumeCell) {
        // A cell with a button takes its text from a pick, and pasted text would bring no code
        // with it.
        return;
    }
    const std::string clipboard = host_.ClipboardText();
    if (clipboard.empty()) {
        return;
    }
    sheet.PasteText(col, row, clipboard);
    // The text is read back from the cell because the cleaning has to work on what the paste left
    // there, not on the raw clipboard.
    std::string text = CleanTypedText(plain, sheet.GetCellText(col, row));
    sheet.SetCellText(col, row, text);
    OnChangeCell(col, row, text);
    // OnChangeCell may have shortened or emptied the text, for instance in a picker cell without a
    // code, so the cell is written again to match its field.
    sheet.SetCellText(col, row, text);
    sheet.Redraw();
}

// The clicked position is not needed: EditPhoto looks at the current cell and does nothing unless
// that is the photo.
void TRegistrationRules::OnMouseDClick(int /*col*/, int /*row*/) {
    EditPhoto();
}

void TRegistrationRules::EditPhoto() {
    const TCellPos cell = CurrentCell();
    if (Plain(NameAt(cell.col, cell.row)) != kPhotoCell) {
        return;
    }
    form_.EnsurePhotoRow();
    TPhotoEdit edit = host_.EditPhoto(form_.PersonId());
    switch (edit.kind) {
    case TPhotoEdit::TKind::Replaced:
        form_.PhotoReplaced(std::move(edit.jpegBytes));
        break;
    case TPhotoEdit::TKind::Removed:
        form_.PhotoRemoved();
        break;
    case TPhotoEdit::TKind::Unchanged:
        break;
    }
    form_.Sheet().EndEdit();
    form_.Sheet().Redraw();
}

// --- the resume --------------------------------------------------------------------------------

TCellRange TRegistrationRules::ResumeRange() const {
    const std::optional<TcellPositioin> place = form_.Index().Find(kResumeCell);
    return place ? form_.Sheet().GetMergedRange(place->col, place->row) : TCellRange{};
}

void TRegistrationRules::OpenResumeEditor() {
    // The editor gets the resume's own text, not the display text, whose soft wraps would become
    // real line breaks when the editor hands it back.
    host_.ShowResumeEditor(ResumeRange(), form_.ResumeText(), form_.ResumeFontSize(),
                           resumeIndent_);
}

// Gives the layout and, in `normalised`, the text it was made from: the cut text when the resume's
// form is recognised, otherwise `text` unchanged. Recognition also decides on the hanging indent,
// so free text is laid out without one.
TResumeFit TRegistrationRules::FitResume(const std::string& text, std::string& normalised) {
    bool recognised = false;
    try {
        recognised = resumeCut_.FormatText(text);
    } catch (const std::exception&) { // text that is no UTF-8 is laid out as it is
    }
    normalised = recognised ? resumeCut_.GetText() : text;
    return host_.FitResume(normalised, recognised);
}

// For text from the editor: the normalised form becomes the resume itself, whereas
// LayOutStoredResume uses it for the display alone.
void TRegistrationRules::FormatResume(const std::string& text) {
    std::string normalised;
    TResumeFit fit = FitResume(text, normalised);
    resumeIndent_ = fit.indent;
    form_.SetResume(std::move(normalised), std::move(fit.text), fit.fontSize);
}

std::string TRegistrationRules::LayOutStoredResume(const std::string& text) {
    std::string normalised;
    TResumeFit fit = FitResume(text, normalised);
    resumeIndent_ = fit.indent;
    // Showing a person changes nothing of it: the field keeps the text as it was stored.
    form_.SetResume(text, std::move(fit.text), fit.fontSize);
    return form_.ResumeDisplay();
}

void TRegistrationRules::ShowResumeInCell() {
    const std::optional<TcellPositioin> place = form_.Index().Find(kResumeCell);
    if (!place) {
        return;
    }
    // The display text was wrapped for this font size, so size and text are set together.
    form_.Sheet().SetCellFontSize(place->col, place->row, form_.ResumeFontSize());
    form_.Sheet().SetResumeText(place->col, place->row, form_.ResumeDisplay());
}

void TRegistrationRules::ReformatResume(const std::string& text) {
    std::string typed = text;
    StripXmlForbiddenChars(typed);
    // A copy, because FormatResume replaces the form's text. Normalised text is compared, so
    // leaving the editor unchanged does not mark the form, unless normalising itself altered the
    // stored text.
    const std::string before = form_.ResumeText();
    FormatResume(typed);
    // A text pasted through the editor's menu comes with no key.
    if (form_.ResumeText() != before) {
        form_.MarkChanged();
    }
}

void TRegistrationRules::ResumeEditorLeft(const std::string& text) {
    // The text is taken over first, as the cell filled at the end needs the new layout and font
    // size.
    ReformatResume(text);
    host_.HideResumeEditor();
    ShowResumeInCell();
}

void TRegistrationRules::FormatResumeInEditor(const std::string& text) {
    ReformatResume(text);
    // The editor is still open, so this call refills it with the normalised text at the new size
    // and indent.
    host_.ShowResumeEditor(ResumeRange(), form_.ResumeText(), form_.ResumeFontSize(),
                           resumeIndent_);
}

void TRegistrationRules::ResumeEditorKeyPressed() {
    // Any key counts as a change at once, without waiting for the comparison made when the editor
    // is left.
    form_.MarkChanged();
}

void TRegistrationRules::MouseWheelTurned() {
    // The editor lies over the resume cell and would stay in place while the cells scroll beneath
    // it.
    if (host_.ResumeEditorVisible()) {
        host_.HideResumeEditor();
    }
    form_.Sheet().EndEdit();
}

bool TRegistrationRules::Save() {
    if (host_.ResumeEditorVisible()) {
        host_.HideResumeEditor();
    }
    // Both the resume editor and an open cell edit are closed before the form saves, so that it
    // does not work on a sheet still being edited.
    form_.Sheet().EndEdit();
    return form_.Save();
}

} // namespace osmir::edit
