// The registration form's logic on the sheet.
#include "edit/registrationsheet.h"

#include "base/errorchain.h"
#include "base/fileio.h"
#include "base/stringhelper.h"
#include "datamodule/dtmsql.h"
#include "edit/cellindex.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "model/valueinfo.h"
#include "model/valuestru.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace osmir::edit {

namespace {

// Several of these names serve two purposes. The sheet finds a cell by them, and PrepareRows also
// passes kSexCell and kCategoryCell to FieldByName on the base record, so a change here moves the
// field as well as the cell.
constexpr std::string_view kNameCell = "A0101";
constexpr std::string_view kSexCell = "A0104";
constexpr std::string_view kCategoryCell = "A0160";
constexpr std::string_view kHealthCell = "A0127A";
constexpr std::string_view kFirstPartyCell = "A0141A";
constexpr std::string_view kJoiningDateCell = "A0144";
constexpr std::string_view kPhotoCell = "photo";
constexpr std::string_view kFirstPostCategoryCell = "A0222_0";
constexpr std::string_view kButtonMark = "btn_";
constexpr std::string_view kPhotoField = "A5701";

constexpr std::string_view kHealthy = "健康";
constexpr std::string_view kMale = "男";
constexpr std::string_view kMaleCode = "1";
constexpr std::string_view kServing = "1";
constexpr std::string_view kCivilServantCategory = "综合管理类公务员";
constexpr std::string_view kCivilServantCategoryCode = "1";
constexpr std::string_view kCivilServantPost = "公务员、参照管理人员岗位";
constexpr std::string_view kCivilServantPostCode = "01";

constexpr std::string_view kNoticeCaption = TSheetMessages::kCaption;
constexpr std::string_view kLeaveCaption = "保存提示";
constexpr std::string_view kLeaveQuestion = "当前人员信息已经被修改，您是否保存？";
constexpr std::string_view kCancelQuestion = "您确定要取消修改么？";
constexpr std::string_view kSavedMessage = "保存成功！";

// The colours of the joining date cell, editable and not.
constexpr std::uint32_t kEditableBack = Rgb(255, 255, 255);
constexpr std::uint32_t kLockedBack = Rgb(238, 238, 238);
constexpr std::uint32_t kHighlightColor = Rgb(0, 128, 255);

// The sets of the form and the rows the sheet gives each: a new person's sets are padded to
// them so that every row slot has a row.
struct TRowSlots {
    std::string_view setCode;
    int rows;
};

// The base record is absent because PrepareRows appends its single row itself, together with the
// defaults of a new person. A set listed here must exist in the document, or DocumentSet throws
// while PadSets runs.
constexpr std::array<TRowSlots, 11> kPaddedSets = {{
    {kContactSet, 1},
    {kEntrySet, 1},
    {kQualificationsSet, TA06Common::kRowSlots},
    {kAssessmentsSet, TA61Common::kRowSlots},
    {kFamilySet, TA60Common::kRowSlots},
    {kRetirementSet, 1},
    {kEducationSet, TA08Common::kRowSlots},
    {kPostsSet, TA02Common::kRowSlots},
    {kRewardsSet, TA14Common::kRowSlots},
    {kTrainingSet, TA11Common::kRowSlots},
    {kPhotoSet, 1},
}};

// The multi-row sets' row keys, and the field the form fills in a row it pads (the first
// post's category): a row slot holding nothing else shows nothing.
struct TRowKeys {
    std::string_view setCode;
    std::string_view rowKey;
    std::string_view defaulted;
};

constexpr std::array<TRowKeys, 7> kMultiRowKeys = {{
    {kQualificationsSet, kQualificationKey, {}},
    {kAssessmentsSet, kAssessmentKey, {}},
    {kFamilySet, kFamilyMemberKey, {}},
    {kEducationSet, kEducationKey, {}},
    {kPostsSet, kPostKey, "A0222"},
    {kRewardsSet, kRewardKey, {}},
    {kTrainingSet, kTrainingKey, {}},
}};

// A set that is not in the table counts as having one row.
int RowSlotsOf(std::string_view setCode) {
    for (const TRowSlots& slots : kPaddedSets) {
        if (slots.setCode == setCode) {
            return slots.rows;
        }
    }
    return 1;
}

// The current row holds no value but its keys and the padding's default.
bool IsBlankRow(const TCommonStru& set, const TRowKeys& keys) {
    for (int f = 0; f < set.FieldCount(); ++f) {
        const TFieldInfo& field = set.GetField(f);
        const std::string& name = field.GetFieldName();
        if (name == kPersonKey || name == keys.rowKey || name == keys.defaulted) {
            continue;
        }
        if (!field.GetValue().empty()) {
            return false;
        }
    }
    return true;
}

// The rows never accepted go, and the values not accepted get back their accepted ones; rows
// deleted stay deleted.
void DropUnsavedRowEdits(TCommonStru& set) {
    for (int row = set.RowCount() - 1; row >= 0; --row) {
        set.SetRowIndex(row);
        if (set.GetRow(row).State == TRowState::New) {
            set.DeleteRow(DeletedRows::Discard);
            continue;
        }
        for (int f = 0; f < set.FieldCount(); ++f) {
            set.GetField(f).RevertValue();
        }
    }
    set.First();
}

// Every value of every working row of every set, in order.
std::vector<std::vector<std::vector<std::string>>> DocumentValues() {
    std::vector<std::vector<std::vector<std::string>>> values;
    TPsnStru& document = CurrentPsnStru();
    for (int i = 0; i < document.SetCount(); ++i) {
        const TCommonStru& set = document.GetSet(i);
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < set.RowCount(); ++row) {
            std::vector<std::string> rowValues;
            for (const TValueInfo& value : set.GetRow(row).Values) {
                rowValues.push_back(value.Value);
            }
            rows.push_back(std::move(rowValues));
        }
        values.push_back(std::move(rows));
    }
    return values;
}

// The cell index of the shipped template: the template never changes while the program runs,
// so the first form builds it and every later one shares it.
const TCellIndex& SharedCellIndex(const TSheet& loadedSheet) {
    static const TCellIndex index(loadedSheet);
    return index;
}

// This returns the same sheet, so that the constructor can load the template inside its
// initialiser list, before the index is built from the cells. The template is loaded for every
// form, even when the shared index already exists.
const TSheet& LoadedTemplate(TSheet& sheet, const AppPaths& paths) {
    sheet.OpenTemplate(paths.GridTemplateFile().string(), "");
    return sheet;
}

// A missing set is a programming error and not a user's mistake, hence the logic_error. The
// returned reference belongs to the current document, so callers do not free it.
TCommonStru& DocumentSet(std::string_view code) {
    TCommonStru* set = CurrentPsnStru().FindSet(code);
    if (set == nullptr) {
        throw std::logic_error("the package document has no set " + std::string(code));
    }
    return *set;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

TFormPrompt Prompt(std::string_view caption, std::string_view text) {
    return {std::string(caption), std::string(text)};
}

} // namespace

// A field without a cell counts as showing no text, because GetCellTextByName returns an empty
// string for it.
bool TRegistrationSheet::TTitleCells::ShowsText(std::string_view field) const {
    return !form_.GetCellTextByName(field).empty();
}

void TRegistrationSheet::TTitleCells::ShowText(std::string_view field, const std::string& text) {
    form_.SetCellTextByName(field, text);
}

// Members are initialised in the order of their declaration, so the sheet and the paths must be
// declared before the index, and the index before the handlers that receive it. The handlers and
// the lambda below keep hold of this object, so the form must stay at one address.
TRegistrationSheet::TRegistrationSheet(AppPaths paths, TdtmSQL& dataModule,
                                       TOpenCodeStru& codeTables, TRegistrationCallbacks& callbacks,
                                       TPhotoFiles photoFiles)
    : paths_(std::move(paths)), dataModule_(dataModule), codeTables_(codeTables),
      callbacks_(callbacks), photoFiles_(photoFiles),
      index_(SharedCellIndex(LoadedTemplate(sheet_, paths_))),
      a01_(sheet_, index_, *this, dataModule), a37_(sheet_, index_, *this),
      a29_(sheet_, index_, *this), a06_(sheet_, index_, *this), a61_(sheet_, index_, *this),
      a60_(sheet_, index_, *this), a31_(sheet_, index_, *this), a08_(sheet_, index_, *this),
      a02_(sheet_, index_, *this), a14_(sheet_, index_, *this), a11_(sheet_, index_, *this) {
    a01_.BindResume(resumeText_, resumeFontSize_);
    // The layout is looked up at each call and not when the lambda is made. A layout given later
    // through SetResumeLayout therefore takes effect, and until then LayOutResume does the work.
    a01_.SetResumeEditFinish([this](const std::string& text, int /*approval*/) {
        return resumeLayout_ ? resumeLayout_(text) : LayOutResume(text);
    });
    // Cells whose name contains "btn_" anywhere are left out, so that ClearCells does not wipe the
    // text of the buttons. The list is made once because the template's names do not change
    // afterwards.
    for (const TCellPos& cell : sheet_.NamedCells()) {
        if (!Contains(sheet_.GetCellName(cell.col, cell.row), kButtonMark)) {
            clearableCells_.push_back(cell);
        }
    }
    Show();
}

TRegistrationSheet::~TRegistrationSheet() {
    try {
        DeletePhotoFile();
    } catch (const std::exception&) { // a file left behind is replaced when the person opens
    }
}

void TRegistrationSheet::Show() {
    // The table may be null or have no root. StorePersonAndTitles tests for both before it
    // composes any titles.
    orgTable_ = codeTables_.GetTable(kOrgSet, "1", TableReload::Keep);
    if (const auto name = index_.Find(kNameCell)) {
        sheet_.MoveTo(name->col, name->row);
    }
}

TCommonStru& TRegistrationSheet::SetByCode(std::string_view code) {
    return DocumentSet(code);
}

void TRegistrationSheet::SetResume(std::string text, std::string display, int fontSize) {
    resumeText_ = std::move(text);
    resumeDisplay_ = std::move(display);
    resumeFontSize_ = fontSize;
}

void TRegistrationSheet::SetResumeLayout(TResumeLayout layout) {
    resumeLayout_ = std::move(layout);
}

void TRegistrationSheet::SetPersonList(std::vector<std::string> personIds, int index) {
    personList_ = std::move(personIds);
    personIndex_ = index;
}

// Besides returning the text, this records the cell found in curCol_ and curRow_, or -1 in both
// when the name is unknown. GetCellValueByName depends on that side effect, so the two must change
// together.
std::string TRegistrationSheet::GetCellTextByName(std::string_view name) {
    const std::optional<TcellPositioin> place = index_.Find(name);
    if (!place) {
        curCol_ = -1;
        curRow_ = -1;
        return {};
    }
    curCol_ = place->col;
    curRow_ = place->row;
    return sheet_.GetCellDisplayText(place->col, place->row);
}

std::string TRegistrationSheet::GetCellValueByName(std::string_view name) {
    GetCellTextByName(name);
    return curCol_ < 0 ? std::string() : sheet_.GetCellValue(curCol_, curRow_);
}

void TRegistrationSheet::SetCellTextByName(std::string_view name, std::string text) {
    if (const auto place = index_.Find(name)) {
        sheet_.SetCellText(place->col, place->row, std::move(text));
    }
}

void TRegistrationSheet::SetCellValueByName(std::string_view name, std::string code) {
    // The search starts at the second character, so a name with '@' further in gets no code, while
    // a leading '@' alone does not stop it. "A0222@1" is skipped, whereas "@A0222" goes on to the
    // index.
    if (name.find('@', 1) != std::string_view::npos) {
        return;
    }
    if (const auto place = index_.Find(name)) {
        sheet_.SetCellValue(place->col, place->row, std::move(code));
    }
}

void TRegistrationSheet::ClearCells() {
    for (const TCellPos& cell : clearableCells_) {
        sheet_.SetCellText(cell.col, cell.row, {});
        sheet_.SetCellValue(cell.col, cell.row, {});
    }
    // The resume cell holds only what the raw text shows: a new person must not inherit it.
    resumeText_.clear();
    resumeDisplay_.clear();
}

// Rows revealed for the previous person are hidden again, so that the next one starts from the
// template's layout. Whoever fills the sheet afterwards has to do so after this call, since the
// cells and the resume texts are emptied too.
void TRegistrationSheet::ClearSheet() {
    ClearCells();
    for (const int row : index_.HiddenRows()) {
        sheet_.HideRows(row, row);
    }
}

// Brings the document and the sheet to a state in which every row slot can be written. With
// clearAll the sets are emptied first; without it, rows already loaded are kept and only missing
// ones are added. It always leaves the person marked unsaved, so OpenPerson sets saved_ again at
// its end.
void TRegistrationSheet::PrepareRows(const std::string& personId, bool clearAll) {
    saved_ = false;
    if (clearAll) {
        TPsnStru& document = CurrentPsnStru();
        for (int i = 0; i < document.SetCount(); ++i) {
            document.GetSet(i).ClearData(DeletedRows::Discard);
        }
    }
    personId_ = personId;
    TCommonStru& base = DocumentSet(kBaseRecordSet);
    // The defaults go in only with a freshly appended base row, so a person who already has a base
    // record keeps the stored sex and category.
    if (base.RowCount() == 0) {
        base.Append();
        base.FieldByName(kPersonKey).SetValue(personId_);
        base.FieldByName(kSexCell).SetValue(std::string(kMaleCode));
        base.FieldByName("A0163").SetValue(std::string(kServing));
        base.FieldByName(kCategoryCell).SetValue(std::string(kCivilServantCategoryCode));
        ShowNewPersonDefaults();
    }
    SetCellTextByName(kHealthCell, std::string(kHealthy));
    PadSets();
    ShowDefaultPhoto();
    // This must follow ShowDefaultPhoto, which deletes the file of the previous path and then
    // clears the path. Set earlier, the new path would be lost and the old person's file would
    // stay on the disk.
    if (photoFiles_ == TPhotoFiles::Kept) {
        photoFile_ = paths_.ImgDir() / (personId_ + ".jpg");
    }
    ResetSets();
    TCommonStru& posts = DocumentSet(kPostsSet);
    posts.First();
    posts.FieldByName("A0222").SetValue(std::string(kCivilServantPostCode));
    SetCellTextByName(kFirstPostCategoryCell, std::string(kCivilServantPost));
    SetCellValueByName(kFirstPostCategoryCell, std::string(kCivilServantPostCode));
}

void TRegistrationSheet::ShowNewPersonDefaults() {
    SetCellTextByName(kSexCell, std::string(kMale));
    SetCellValueByName(kSexCell, std::string(kMaleCode));
    SetCellTextByName(kCategoryCell, std::string(kCivilServantCategory));
    SetCellValueByName(kCategoryCell, std::string(kCivilServantCategoryCode));
}

// Rows are only ever added: an empty contact set gets one row, and a set with more rows than the
// sheet has slots keeps them all. FieldByName writes to the row just appended, so the person key
// has to be set inside the loop.
void TRegistrationSheet::PadSets() {
    for (const TRowSlots& slots : kPaddedSets) {
        TCommonStru& set = DocumentSet(slots.setCode);
        while (set.RowCount() < slots.rows) {
            set.Append();
            set.FieldByName(kPersonKey).SetValue(personId_);
            if (slots.setCode == kPhotoSet) {
                set.SetModified(true);
            }
        }
    }
}

// The base record comes first when sets are written to the sheet or read for the editor. Save goes
// the other way and stores it last, because the other handlers compose its summaries.
std::vector<TBaseCommon*> TRegistrationSheet::HandlersInWriteOrder() {
    return {&a01_, &a37_, &a29_, &a06_, &a61_, &a60_, &a31_, &a08_, &a02_, &a14_, &a11_};
}

// Each handler works on the set it was last given. The callers therefore run this before reading
// the sheet or writing to it, so that the handlers are bound to the current document.
void TRegistrationSheet::AssignSets() {
    a01_.SetStru(DocumentSet(kBaseRecordSet));
    a37_.SetStru(DocumentSet(kContactSet));
    a29_.SetStru(DocumentSet(kEntrySet));
    a06_.SetStru(DocumentSet(kQualificationsSet));
    a61_.SetStru(DocumentSet(kAssessmentsSet));
    a60_.SetStru(DocumentSet(kFamilySet));
    a31_.SetStru(DocumentSet(kRetirementSet));
    a08_.SetStru(DocumentSet(kEducationSet));
    a02_.SetStru(DocumentSet(kPostsSet));
    a14_.SetStru(DocumentSet(kRewardsSet));
    a11_.SetStru(DocumentSet(kTrainingSet));
}

// Every set is put back on its first row before the handlers get it, since loops elsewhere leave
// the current row wherever they ended.
void TRegistrationSheet::ResetSets() {
    TPsnStru& document = CurrentPsnStru();
    for (int i = 0; i < document.SetCount(); ++i) {
        document.GetSet(i).First();
    }
    AssignSets();
}

// PrepareRows runs twice. The first call empties the document for the new id, and the second,
// after loading, keeps the rows that came in and pads the rest. The party rule has to wait until
// the handlers have written the cells, because it reads the party code from the sheet.
void TRegistrationSheet::OpenPerson(const std::string& personId) {
    ClearSheet();
    PrepareRows(personId, true);
    dataModule_.LoadPerson(personId);
    PrepareRows(personId, false);
    AssignSets();
    for (TBaseCommon* handler : HandlersInWriteOrder()) {
        handler->WriteToGrid();
    }
    ApplyPartyRule();
    LoadPhoto();
    saved_ = true;
    addButtonVisible_ = false;
    stateText_ = kModifyState;
}

// Unlike OpenPerson, this leaves saved_ false, as PrepareRows set it, so leaving the form asks
// about the person as soon as a name is entered. The party cell was just cleared, so the party
// rule locks the joining date.
void TRegistrationSheet::NewPerson() {
    navigationEnabled_ = false;
    ClearSheet();
    PrepareRows(TStringHelper::NewId(), true);
    ApplyPartyRule();
    if (const auto name = index_.Find(kNameCell)) {
        sheet_.MoveTo(name->col, name->row);
        FrameRange(sheet_.GetMergedRange(name->col, name->row), kBorderFrame);
    }
    stateText_ = kAddState;
}

bool TRegistrationSheet::AddPerson() {
    if (!ConfirmLeave()) {
        return false;
    }
    NewPerson();
    SetCellTextByName(kHealthCell, std::string(kHealthy));
    if (const auto name = index_.Find(kNameCell)) {
        sheet_.MoveTo(name->col, name->row);
    }
    RefreshHighlight();
    return true;
}

// True means that the caller may replace the person on the sheet. A person without a name is never
// asked about. The answer No also marks the person as saved, so that a second check on the way
// does not ask again.
bool TRegistrationSheet::ConfirmLeave() {
    if (saved_ || IsBlank(GetCellTextByName(kNameCell))) {
        return true;
    }
    switch (callbacks_.AskYesNoCancel(Prompt(kLeaveCaption, kLeaveQuestion))) {
    case TFormAnswer::Yes:
        // The user repeats the action once the person is saved.
        Save();
        return false;
    case TFormAnswer::No:
        saved_ = true;
        return true;
    case TFormAnswer::Cancel:
        break;
    }
    return false;
}

// The chain stops at the first handler that refuses, and the sets after it are not read. The base
// record is only checked here and its own Save is left to the caller, so a true result does not
// yet mean that every set is complete.
bool TRegistrationSheet::ReadSheetIntoSets() {
    AssignSets();
    if (!a01_.CheckBaseInfo() || !a01_.CheckPartyInfo()) {
        return false;
    }
    return a37_.Save() && a29_.Save() && a06_.Save() && a61_.Save() && a60_.Save() && a31_.Save() &&
           a08_.Save() && a02_.Save(orgTable_) && a14_.Save() && a11_.Save();
}

// Prepares the document for the editing dialogs: the sheet's contents go into the sets, padded
// rows that hold nothing are removed, and each remaining row gets its keys and is accepted.
// ShowSetsAfterEditor is the counterpart that pads the sets again and redraws the sheet.
void TRegistrationSheet::ReadSheetForEditor() {
    sheet_.EndEdit();
    AssignSets();
    for (TBaseCommon* handler : HandlersInWriteOrder()) {
        TCommonStru& set = handler->Stru();
        const auto* const keys =
            std::find_if(kMultiRowKeys.begin(), kMultiRowKeys.end(),
                         [&set](const TRowKeys& k) { return k.setCode == set.SetCode(); });
        // Sets without an entry in kMultiRowKeys have a single row. It is read and accepted even
        // when empty, because there is no padding to strip.
        if (keys == kMultiRowKeys.end()) {
            handler->ReadFromGrid();
            set.First();
            set.PostRow();
            continue;
        }
        // The smaller number wins, because a slot without a row has nowhere to be read into and a
        // row beyond the slots has no cells. With 5 slots and 3 rows, slots 0 to 2 are read.
        const int slots = std::min(RowSlotsOf(set.SetCode()), set.RowCount());
        for (int slot = 0; slot < slots; ++slot) {
            handler->ReadRowFromGrid(slot);
        }
        // From the last row up, so that a deletion moves no row still to be looked at.
        for (int row = set.RowCount() - 1; row >= 0; --row) {
            set.SetRowIndex(row);
            if (IsBlankRow(set, *keys)) {
                set.DeleteRow(DeletedRows::Discard);
                continue;
            }
            TFieldInfo& key = set.FieldByName(keys->rowKey);
            if (key.GetValue().empty()) {
                key.SetValue(TStringHelper::NewId());
            }
            if (set.FieldByName(kPersonKey).GetValue().empty()) {
                set.FieldByName(kPersonKey).SetValue(personId_);
            }
            set.SetRowIndex(row);
            set.PostRow();
        }
        set.First();
    }
    // The snapshot is taken after blank rows are gone and missing keys are filled in. Otherwise
    // these preparations would look like changes made in the dialog.
    valuesBeforeEditor_ = DocumentValues();
}

bool TRegistrationSheet::ShowSetsAfterEditor() {
    // A dialog accepts the rows it saves; a row it started or changed and did not save is no
    // change of the person, and must not reach the sheet as a row of its own.
    for (const TRowKeys& keys : kMultiRowKeys) {
        DropUnsavedRowEdits(DocumentSet(keys.setCode));
    }
    // The comparison has to come before PadSets, since every padded row would count as a change.
    const bool changed = DocumentValues() != valuesBeforeEditor_;
    valuesBeforeEditor_.clear();
    PadSets();
    ResetSets();
    // ResetSets has just put the posts on their first row, so this fills the category of the first
    // post only, and only when the dialogs left it empty.
    TCommonStru& posts = DocumentSet(kPostsSet);
    TFieldInfo& firstCategory = posts.FieldByName("A0222");
    if (firstCategory.GetValue().empty()) {
        firstCategory.SetValue(std::string(kCivilServantPostCode));
    }
    ClearSheet();
    for (TBaseCommon* handler : HandlersInWriteOrder()) {
        handler->WriteToGrid();
    }
    ApplyPartyRule();
    RefreshHighlight();
    // The flag is only ever lowered here. A person who was already unsaved before the dialogs must
    // stay so, even when nothing changed in them.
    if (changed) {
        saved_ = false;
    }
    return changed;
}

// The in-place edit is ended first so that the text being typed reaches its cell before the
// handlers read it. The result is true only when the database took the person. A refused check and
// a failed store both return false, and both still redraw the highlight and reset the sets.
bool TRegistrationSheet::Save() {
    sheet_.EndEdit();
    bool stored = false;
    std::optional<TStoredPostTitles> titles;
    if (ReadSheetIntoSets()) {
        // Last, because the other handlers compose the base record's summaries.
        a01_.Save();
        // No handler reads the photo from the sheet, so its set is accepted separately here.
        DocumentSet(kPhotoSet).AcceptChanges();
        try {
            titles = StorePersonAndTitles();
            stored = true;
        } catch (const std::exception& error) {
            callbacks_.ShowError(Prompt(kNoticeCaption, error.what()), DescribeError(error));
        }
    }
    RefreshHighlight();
    if (stored) {
        saved_ = true;
        callbacks_.ShowMessage(Prompt(kNoticeCaption, kSavedMessage));
        // The composed titles appear on the sheet only after the store succeeded, so that the
        // cells never show titles that were not saved.
        if (titles) {
            titles->ShowIn(titleCells_);
            sheet_.Redraw();
        }
        // A person not yet in the list is appended and becomes the current one. With three persons
        // listed, the new one gets index 3. A person already listed leaves the index as it is.
        if (std::find(personList_.begin(), personList_.end(), personId_) == personList_.end()) {
            personList_.push_back(personId_);
            personIndex_ = static_cast<int>(personList_.size()) - 1;
        }
    }
    ResetSets();
    return stored;
}

// The post titles are composed when the organisation tree is there to compose them from; they
// go in with the person, so that a failure of either stores neither.
std::optional<TStoredPostTitles> TRegistrationSheet::StorePersonAndTitles() {
    if (orgTable_ == nullptr || orgTable_->RootNode() == nullptr) {
        dataModule_.SavePerson();
        return std::nullopt;
    }
    TStoredPostTitles titles;
    // The lambda runs inside SavePerson and fills titles through the reference, so the value is
    // ready when the call returns. An exception from either part passes to Save, which reports it.
    dataModule_.SavePerson([&] { titles = StorePostTitles(dataModule_, personId_, titleCells_); });
    return titles;
}

bool TRegistrationSheet::CancelChanges() {
    if (!callbacks_.AskYesNo(Prompt(kNoticeCaption, kCancelQuestion))) {
        return false;
    }
    // The state is copied first because OpenPerson overwrites it with kModifyState. OpenPerson
    // also sets saved_, so the AddPerson below passes ConfirmLeave without a question and starts a
    // fresh person with a new id.
    const std::string state = stateText_;
    OpenPerson(personId_);
    if (state == kAddState) {
        addButtonVisible_ = true;
        stateText_ = kAddState;
        AddPerson();
    }
    return true;
}

bool TRegistrationSheet::OpenListedPerson(int index) {
    personIndex_ = index;
    OpenPerson(personList_[static_cast<std::size_t>(index)]);
    return true;
}

// Moving on needs a successor in the list: with three persons, index 1 leads to 2, and index 2
// returns false because 2 >= 3 - 1. A negative index, meaning no position in the list, is refused
// too.
bool TRegistrationSheet::NextPerson() {
    if (!navigationEnabled_ || !ConfirmLeave()) {
        return false;
    }
    const int count = static_cast<int>(personList_.size());
    if (count < 2 || personIndex_ < 0 || personIndex_ >= count - 1) {
        return false;
    }
    return OpenListedPerson(personIndex_ + 1);
}

bool TRegistrationSheet::PreviousPerson() {
    if (!navigationEnabled_ || !ConfirmLeave()) {
        return false;
    }
    const int count = static_cast<int>(personList_.size());
    if (count < 2 || personIndex_ <= 0 || personIndex_ >= count) {
        return false;
    }
    return OpenListedPerson(personIndex_ - 1);
}

bool TRegistrationSheet::ConfirmClose() {
    if (!saved_ && !IsBlank(GetCellTextByName(kNameCell))) {
        switch (callbacks_.AskYesNoCancel(Prompt(kLeaveCaption, kLeaveQuestion))) {
        case TFormAnswer::Yes:
            // Even after a successful save the form stays open, and the user closes it again, just
            // as ConfirmLeave has the action repeated.
            Save();
            return false;
        case TFormAnswer::No:
            break;
        case TFormAnswer::Cancel:
            return false;
        }
    }
    // Only now: a form that stays open keeps showing the photo from its file.
    DeletePhotoFile();
    return true;
}

std::string TRegistrationSheet::StatusLine() {
    return "当前人员：【" + GetCellTextByName(kNameCell) + "】,当前状态：" + stateText_;
}

// The joining date can be typed only while the first party cell holds code "01" or "02". Any other
// code, an empty one included, erases the date's text, then locks and greys the cell. It reads the
// code and not the caption, so call it after the code is in the cell.
void TRegistrationSheet::ApplyPartyRule() {
    const auto date = index_.Find(kJoiningDateCell);
    if (!date) {
        return;
    }
    const std::string party = GetCellValueByName(kFirstPartyCell);
    if (party == "01" || party == "02") {
        sheet_.SetCellInput(date->col, date->row, kInputEditable);
        sheet_.SetCellBackColor(date->col, date->row, sheet_.FindColor(kEditableBack));
        return;
    }
    sheet_.SetCellText(date->col, date->row, {});
    sheet_.SetCellInput(date->col, date->row, kInputLocked);
    sheet_.SetCellBackColor(date->col, date->row, sheet_.FindColor(kLockedBack));
}

std::string TRegistrationSheet::LayOutResume(const std::string& text) {
    // The stored text stays as it is; only the cell shows it laid out. Fitting the font size to
    // the cell (TJLEdit) measures the text in the window's fonts and belongs to the window's
    // resume editor: until it exists ResumeFontSize stays as it is.
    resumeText_ = text;
    // The plain text is stored first as the fallback. It stays when FormatText returns false or
    // throws, so the cell is never left with the previous resume.
    resumeDisplay_ = text;
    try {
        if (resumeCut_.FormatText(text)) {
            resumeDisplay_ = JoinedLines(resumeCut_.Lines());
        }
    } catch (const std::exception&) { // text that is no UTF-8 is shown as it is
    }
    return resumeDisplay_;
}

// Only the outer edges of the range are drawn, so a merged cell gets one frame. A range of a
// single cell gets all four sides from the two loops. The highlight colour goes with the thick
// style, and any other style returns the edge to the default colour.
void TRegistrationSheet::FrameRange(const TCellRange& range, int style) {
    const int color = style == kBorderThick ? sheet_.FindColor(kHighlightColor) : kDefaultColor;
    const auto frame = [this, style, color](int col, int row, TBorderSide side) {
        sheet_.SetCellBorder(col, row, side, style);
        sheet_.SetCellBorderColor(col, row, side, color);
    };
    for (int col = range.col1; col <= range.col2; ++col) {
        frame(col, range.row1, TBorderSide::Top);
        frame(col, range.row2, TBorderSide::Bottom);
    }
    for (int row = range.row1; row <= range.row2; ++row) {
        frame(range.col1, row, TBorderSide::Left);
        frame(range.col2, row, TBorderSide::Right);
    }
    sheet_.Redraw();
}

// Old frames are removed before the current cell is framed; in the opposite order the loop would
// wipe the new frame as well. A thick left border is enough to recognise a framed cell, since
// FrameRange draws all sides alike. A current cell without a name gets no frame.
void TRegistrationSheet::RefreshHighlight() {
    // The index lists the named cells without passing over every stored cell of the sheet.
    for (const TNamedCell& cell : index_.CellsByColumn()) {
        const auto [col, row] = cell.position;
        if (sheet_.GetCellBorder(col, row, TBorderSide::Left) == kBorderThick) {
            FrameRange(sheet_.GetMergedRange(col, row), kBorderFrame);
        }
    }
    const int col = sheet_.GetCurrentCol();
    const int row = sheet_.GetCurrentRow();
    if (!sheet_.GetCellName(col, row).empty()) {
        FrameRange(sheet_.GetMergedRange(col, row), kBorderThick);
    }
    curCol_ = -1;
    curRow_ = -1;
}

void TRegistrationSheet::ShowError(const std::string& text) {
    callbacks_.ShowError(Prompt(kNoticeCaption, text), {});
}

// Zero stands for no image, so calling this twice in a row does nothing the second time.
void TRegistrationSheet::RemovePhotoImage() {
    if (photoImage_ != 0) {
        sheet_.RemoveImage(photoImage_);
        photoImage_ = 0;
    }
}

// The previous image is removed first, so the sheet holds at most one image of this form. Without
// a photo cell nothing is added and photoImage_ stays 0.
void TRegistrationSheet::ShowImageOnPhotoCell(const std::filesystem::path& file, int style) {
    RemovePhotoImage();
    const auto photo = index_.Find(kPhotoCell);
    if (!photo) {
        return;
    }
    photoImage_ = sheet_.AddImage(file.string());
    sheet_.SetCellImage(photo->col, photo->row, photoImage_, style);
}

// The path is kept after the file is removed. PhotoReplacedOnSheet relies on this and writes the
// new file to the same path right afterwards.
void TRegistrationSheet::DeletePhotoFile() {
    if (!photoFile_.empty()) {
        std::error_code ignored; // a file already gone is what was wanted
        std::filesystem::remove(photoFile_, ignored);
    }
}

// Outside the Kept mode, and when Default.bmp is missing, the photo cell simply ends up without an
// image.
void TRegistrationSheet::ShowDefaultPhoto() {
    DeletePhotoFile();
    photoFile_.clear();
    RemovePhotoImage();
    if (photoFiles_ == TPhotoFiles::Kept) {
        const std::filesystem::path picture = paths_.ImgDir() / "Default.bmp";
        std::error_code missing;
        if (std::filesystem::exists(picture, missing)) {
            ShowImageOnPhotoCell(picture, kImageDefaultPicture);
        }
    }
    sheet_.EndEdit();
    sheet_.Redraw();
}

// Guarantees a row to write the photo to and leaves the set on it. The modified mark is set only
// for a row added here, as PadSets does for its own.
TCommonStru& TRegistrationSheet::PhotoSetWithRow() {
    TCommonStru& photos = DocumentSet(kPhotoSet);
    if (photos.RowCount() == 0) {
        photos.Append();
        photos.FieldByName(kPersonKey).SetValue(personId_);
        photos.SetModified(true);
    }
    photos.First();
    return photos;
}

void TRegistrationSheet::EnsurePhotoRow() {
    PhotoSetWithRow();
}

std::string TRegistrationSheet::StoredPhoto() {
    TCommonStru& photos = DocumentSet(kPhotoSet);
    if (photos.RowCount() == 0) {
        return {};
    }
    photos.First();
    return photos.FieldByName(kPhotoField).GetValue();
}

// In the Untouched mode the stored photo stays in the set and no file is written for it.
void TRegistrationSheet::LoadPhoto() {
    TCommonStru& photos = DocumentSet(kPhotoSet);
    if (photos.RowCount() == 0) {
        PhotoSetWithRow();
        ShowDefaultPhoto();
        return;
    }
    photos.First();
    const std::string jpeg = photos.FieldByName(kPhotoField).GetValue();
    if (jpeg.empty() || photoFiles_ == TPhotoFiles::Untouched) {
        ShowDefaultPhoto();
        return;
    }
    PhotoReplacedOnSheet(jpeg);
}

void TRegistrationSheet::PhotoReplacedOnSheet(const std::string& jpeg) {
    photoFile_ = paths_.ImgDir() / (personId_ + ".jpg");
    DeletePhotoFile();
    try {
        WriteWholeFile(photoFile_, jpeg);
    } catch (const EFileError&) {
        // The photo stays in the set; the cell only cannot show it.
        RemovePhotoImage();
        return;
    }
    ShowImageOnPhotoCell(photoFile_, kImagePhoto);
}

// The sheet is served before the bytes are moved into the set, because the string must not be read
// after the move. Outside the Kept mode only the set changes, which is enough for the photo to be
// saved with the person.
void TRegistrationSheet::PhotoReplaced(std::string jpegBytes) {
    TCommonStru& photos = PhotoSetWithRow();
    if (photoFiles_ == TPhotoFiles::Kept) {
        PhotoReplacedOnSheet(jpegBytes);
    }
    photos.FieldByName(kPhotoField).SetValue(std::move(jpegBytes));
    saved_ = false;
    sheet_.EndEdit();
    sheet_.Redraw();
}

// The row stays and only its photo field is emptied, so the removal reaches the database with the
// next save.
void TRegistrationSheet::PhotoRemoved() {
    ShowDefaultPhoto();
    PhotoSetWithRow().FieldByName(kPhotoField).SetValue({});
    saved_ = false;
}

} // namespace osmir::edit
