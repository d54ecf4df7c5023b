// The set handlers' common part.
#include "edit/basecommon.h"

#include "base/asciicase.h"
#include "base/stringhelper.h"
#include "base/texthelpers.h"
#include "edit/cellindex.h"
#include "edit/sheet.h"
#include "edit/sheetmessages.h"
#include "model/commonstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

namespace osmir::edit {

namespace {

// Moves the values of one information set between its fields and the sheet's named cells. Reading
// scans the index's lists of named cells and fills a row of the set; writing walks the set's rows
// and fields and looks up each cell by a name built from the field name. A lookup by name leaves
// the place it found in curCol_ and curRow_, which revealing hidden rows and placing the cursor
// then use, so the order of lookups matters. A set must be assigned with SetStru before reading,
// writing or saving. SaveRowSlots saves a multi-row set by checking, reading and posting one row
// at a time.
constexpr std::string_view kResumeCell = "JL";
constexpr std::string_view kResumeField = "JL";
constexpr std::string_view kPostCategoryKey = "A0222_";
constexpr std::string_view kSortIdKey = "SORTID_";
constexpr std::string_view kSortIdField = "SORTID";
// A post fills a block of five template rows centred on its category cell.
constexpr int kPostBlockHalf = 2;

// These sets keep the row suffix on their cell names even while they hold one row; without the
// list WriteToGrid would look for the bare field name of such a row.
constexpr std::array<std::string_view, 7> kMultiRowSets = {
    kQualificationsSet, kAssessmentsSet, kFamilySet,   kEducationSet,
    kPostsSet,          kRewardsSet,     kTrainingSet,
};

// A code cell that shows the caption of another field.
struct TPairedCell {
    std::string_view key;       // occurs in the cell name
    std::string_view textField; // shown as the cell's text
    std::string_view codeField; // kept as the cell's code
    bool afterLastBar = false;  // the text shown is the part after the last "|"
};

// Each key ends in "_", so it matches only names that carry a suffix: "A0801B_0" shows A0801A and
// keeps A0801B as its code, while a bare "A0801B" is written like an ordinary field.
constexpr std::array<TPairedCell, 7> kPairedCells = {{
    {"A0801B_", "A0801A", "A0801B"},
    {"A0802B_", "A0802A", "A0802B"},
    {"A0827_", "A0824", "A0827"},
    {"A0215B_", "A0215A", "A0215B"},
    {"A0201_", "A0201A", "A0201", true},
    {"A14Z304B_", "A14Z304A", "A14Z304B"},
    {"A0601_", "A0602", "A0601"},
}};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// One named cell as the scans read it: the name without "@" and the value it contributes.
struct TScannedCell {
    std::string name;
    std::string value;
};

// The named cells of the list (in the index's order: column by column and within a column row
// by row) whose names `keep` accepts, each with its code, or its text when it has no code. A
// failure of the sheet ends the scan: the cells read so far stay.
template <typename Keep>
std::vector<TScannedCell> ScanNamedCells(const TSheet& sheet, const std::vector<TNamedCell>& list,
                                         const Keep& keep) {
    std::vector<TScannedCell> cells;
    try {
        for (const TNamedCell& named : list) {
            if (!keep(named.plainName)) {
                continue;
            }
            const auto [col, row] = named.position;
            std::string value = sheet.GetCellValue(col, row);
            if (value.empty()) {
                value = sheet.GetCellText(col, row);
            }
            // Reached only after the reads of this cell succeeded, so a failing cell leaves no
            // half-filled entry in the result.
            cells.push_back({named.plainName, std::move(value)});
        }
    } catch (const std::exception&) { // the cells so far stay
    }
    return cells;
}

} // namespace

TBaseCommon::TBaseCommon(TSheet& cell, const TCellIndex& index, TSheetMessages& messages)
    : cell_(cell), index_(index), messages_(messages) {}

TBaseCommon::~TBaseCommon() = default;

// Only the addresses are kept: both variables must stay alive while they are bound, and later
// changes to them are seen by the next read or write of the resume cell.
void TBaseCommon::BindResume(std::string& resumeText, int& resumeFontSize) {
    resumeText_ = &resumeText;
    resumeFontSize_ = &resumeFontSize;
}

void TBaseCommon::SetResumeEditFinish(TResumeEditFinish finish) {
    resumeEditFinish_ = std::move(finish);
}

// A const handler still gives out a changeable set, because it holds only a pointer to it;
// SetRowIndex, SetFieldValue and the base record methods can therefore be const too.
TCommonStru& TBaseCommon::Stru() const {
    if (stru_ == nullptr) {
        throw std::logic_error("the set handler has no information set assigned");
    }
    return *stru_;
}

// Selects cells by the set code's prefix, then looks for a field with the whole plain name. A
// field without a cell on the sheet keeps its value, and a cell whose name matches no field is
// passed over.
void TBaseCommon::ReadFromGrid() {
    TCommonStru& stru = Stru();
    stru.First();
    const std::string& setCode = stru.SetCode();
    const bool baseRecord = setCode == kBaseRecordSet;
    const auto ofTheSet = [&setCode](const std::string& name) {
        // The resume cell's name does not begin with a set code, so it is let through for every
        // set; the loop below uses it for the base record only.
        return name.starts_with(setCode) || name == kResumeCell;
    };
    for (TScannedCell& cell : ScanNamedCells(cell_, index_.CellsByColumn(), ofTheSet)) {
        if (cell.name.starts_with(setCode)) {
            if (TFieldInfo* field = stru.FindField(cell.name)) {
                field->SetValue(std::move(cell.value));
            }
        } else if (cell.name == kResumeCell && baseRecord && resumeText_ != nullptr) {
            // The cell may show a laid-out version of the text, so the scanned value is dropped
            // and the bound raw text is stored instead.
            stru.FieldByName(kResumeField).SetValue(*resumeText_);
        }
    }
}

void TBaseCommon::ReadRowFromGrid(int rowIndex) {
    TCommonStru& stru = Stru();
    stru.First();
    // The row is current even when the template has no cell of it, so that what the save
    // adds to the row never lands in another one.
    stru.SetRowIndex(rowIndex);
    const std::string& setCode = stru.SetCode();
    // A suffix that is no row number names no row of the set: that cell is passed over.
    const auto ofTheSet = [&setCode](const std::string& name) { return name.starts_with(setCode); };
    // The index groups cells by row number alone, whatever set they belong to, so the prefix
    // filter is still needed to keep other sets' cells of the same number out.
    for (TScannedCell& cell : ScanNamedCells(cell_, index_.CellsOfRow(rowIndex), ofTheSet)) {
        // For "A0801B_3" the bar is at 6 and the field looked up is "A0801B". A bar is sure to
        // exist, since the index files under a row number only names that have one.
        const std::size_t bar = cell.name.find('_');
        if (TFieldInfo* field = stru.FindField(std::string_view(cell.name).substr(0, bar))) {
            field->SetValue(std::move(cell.value));
        }
    }
}

void TBaseCommon::WriteToGrid() {
    TCommonStru& stru = Stru();
    // With the suffix, field "A0801B" of row 0 goes to "A0801B_0". A one-row set outside the
    // multi-row list keeps the bare names that ReadFromGrid matches.
    const bool rowSuffix = stru.RowCount() > 1 || IsMultiRowSet(stru.SetCode());
    for (int row = 0; row < stru.RowCount(); ++row) {
        // WritePairedCell takes its caption and code from the current row, so the row must be
        // selected before its cells are written.
        stru.SetRowIndex(row);
        for (int f = 0; f < stru.FieldCount(); ++f) {
            const TFieldInfo& field = stru.GetField(f);
            std::string name = field.GetFieldName();
            if (rowSuffix) {
                name = RowCellName(name, row);
            }
            const std::string display = field.GetDisplayText();
            if (!WritePairedCell(name)) {
                SetNamedText(name, display);
            }
            // An empty value reveals nothing, so template rows without data stay hidden.
            if (!display.empty()) {
                ShowRowsOfValue(name);
            }
            // A code equal to the shown text is not stored separately: when a cell has no code,
            // ScanNamedCells falls back to its text and reads the same value.
            if (field.GetValue() != display) {
                SetNamedCode(name, field.GetValue());
            }
        }
    }
    stru.First();
}

void TBaseCommon::ShowRowsOfValue(std::string_view name) {
    // Called for the position it leaves behind, not for the text. The setters keep the previous
    // position when a name is unknown, whereas this lookup resets it to -1, so the row tested
    // below belongs to this very name.
    GetNamedText(name);
    if (curRow_ < 1 || !cell_.IsRowHidden(curRow_)) {
        return;
    }
    if (Stru().SetCode() != kPostsSet) {
        cell_.ShowRows(curRow_, curRow_);
    } else if (Contains(name, kPostCategoryKey)) {
        // Only the category cell reveals a post's block: found in row 10, it shows rows 8 to 12.
        // The post's other cells reveal nothing, as their own row need not be the middle one.
        cell_.ShowRows(curRow_ - kPostBlockHalf, curRow_ + kPostBlockHalf);
    }
}

bool TBaseCommon::WritePairedCell(std::string_view name) {
    bool paired = false;
    for (const TPairedCell& pair : kPairedCells) {
        if (!Contains(name, pair.key)) {
            continue;
        }
        const std::string text = FieldValue(pair.textField);
        SetNamedText(name, pair.afterLastBar ? AfterLastBar(text) : text);
        SetNamedCode(name, FieldValue(pair.codeField));
        paired = true;
    }
    // The sort id's cell has the set code in front of the field name. This write does not count as
    // a pairing, so the result stays false and WriteToGrid also writes the name without the
    // prefix.
    if (Stru().SetCode() == kPostsSet && Contains(name, kSortIdKey)) {
        SetNamedText(std::string(kPostsSet) + std::string(name), FieldValue(kSortIdField));
    }
    return paired;
}

// An unknown name is ignored and leaves CurCol and CurRow as they were.
void TBaseCommon::SetNamedText(std::string_view name, std::string text) {
    const std::string plain = TCellIndex::PlainName(name);
    const std::optional<TcellPositioin> place = index_.Find(plain);
    if (!place) {
        return;
    }
    curCol_ = place->col;
    curRow_ = place->row;
    if (EqualsIgnoringAsciiCase(plain, kResumeCell)) {
        // The finish handler runs before the font size is read, so a size it changes is the one
        // applied to the cell.
        std::string laidOut = FinishResumeEdit(text);
        if (resumeFontSize_ != nullptr) {
            cell_.SetCellFontSize(place->col, place->row, *resumeFontSize_);
        }
        cell_.SetResumeText(place->col, place->row, std::move(laidOut));
        return;
    }
    cell_.SetCellText(place->col, place->row, std::move(text));
}

std::string TBaseCommon::FinishResumeEdit(const std::string& text) const {
    return resumeEditFinish_ ? resumeEditFinish_(text, kResumeApprovalCode) : text;
}

void TBaseCommon::SetNamedCode(std::string_view name, std::string code) {
    // An "@" cell shows a picked caption only: it never holds a code.
    if (Contains(name, "@")) {
        return;
    }
    const std::optional<TcellPositioin> place = index_.Find(name);
    if (!place) {
        return;
    }
    curCol_ = place->col;
    curRow_ = place->row;
    cell_.SetCellValue(place->col, place->row, std::move(code));
}

std::string TBaseCommon::GetNamedText(std::string_view name) {
    // Resetting first lets callers tell a missing cell from one that is merely empty: both give an
    // empty text, but only the missing one leaves -1.
    curCol_ = -1;
    curRow_ = -1;
    const std::optional<TcellPositioin> place = index_.Find(name);
    if (!place) {
        return {};
    }
    curCol_ = place->col;
    curRow_ = place->row;
    return cell_.GetCellDisplayText(place->col, place->row);
}

std::string TBaseCommon::GetNamedCode(std::string_view name) {
    // Does the lookup; the position it leaves, rather than the text, decides whether there is a
    // code to read.
    GetNamedText(name);
    if (curCol_ < 0) {
        return {};
    }
    return cell_.GetCellValue(curCol_, curRow_);
}

void TBaseCommon::SetRowIndex(int index) const {
    Stru().SetRowIndex(index);
}

bool TBaseCommon::IsMultiRowSet(std::string_view setCode) {
    return std::find(kMultiRowSets.begin(), kMultiRowSets.end(), setCode) != kMultiRowSets.end();
}

void TBaseCommon::ShowError(const std::string& text) {
    messages_.ShowError(text);
}

// The lookup comes first to fix the position. For an unknown cell name the message still appears,
// but the cursor stays where it is.
bool TBaseCommon::Refuse(std::string_view cellName, const std::string& message) {
    GetNamedText(cellName);
    ShowError(message);
    if (curCol_ > 0) {
        cell_.MoveTo(curCol_, curRow_);
    }
    return false;
}

std::string TBaseCommon::RowCellName(std::string_view field, int row) {
    return std::string(field) + "_" + std::to_string(row);
}

std::string TBaseCommon::RowText(std::string_view field, int row) {
    return GetNamedText(RowCellName(field, row));
}

std::string TBaseCommon::RowCode(std::string_view field, int row) {
    return GetNamedCode(RowCellName(field, row));
}

// A field without a cell in the row counts as empty, because its lookup gives an empty text. The
// test stops at the first cell with text, so CurCol and CurRow then point at that cell.
bool TBaseCommon::AreRowCellsEmpty(std::initializer_list<std::string_view> fields, int row) {
    return std::all_of(fields.begin(), fields.end(),
                       [&](std::string_view field) { return RowText(field, row).empty(); });
}

// Rows posted before a refused one stay posted. The result is also true when all slots are blank
// or rowSlots is 0. completeRow may be left empty, checkRow may not.
bool TBaseCommon::SaveRowSlots(int rowSlots, std::string_view keyField,
                               const std::function<bool(int)>& checkRow,
                               const std::function<void(int)>& completeRow) {
    TCommonStru& stru = Stru();
    stru.First();
    for (int row = 0; row < rowSlots; ++row) {
        if (!checkRow(row)) {
            // A false from the check means either a blank slot or a refused row, and only this
            // flag tells them apart, so the check must set it through SetRowEmpty before returning
            // false.
            if (rowEmpty_) {
                continue;
            }
            return false;
        }
        // Makes the row current; the key, completeRow and PostRow below all work on that row.
        ReadRowFromGrid(row);
        // An existing key is kept, so saving again does not give the row a new identity.
        if (FieldValue(keyField).empty()) {
            SetFieldValue(keyField, TStringHelper::NewId());
        }
        if (completeRow) {
            completeRow(row);
        }
        stru.PostRow();
    }
    return true;
}

std::string TBaseCommon::FieldValue(std::string_view field) const {
    const TFieldInfo* info = Stru().FindField(field);
    return info == nullptr ? std::string() : info->GetValue();
}

void TBaseCommon::SetFieldValue(std::string_view field, std::string value) const {
    Stru().FieldByName(field).SetValue(std::move(value));
}

// Each call goes back to the first row, so a run of SetBaseRecordField calls and the
// PostBaseRecord after them work on the same row.
TCommonStru& TBaseCommon::BaseRecord() const {
    TCommonStru* base = Stru().Document().FindSet(kBaseRecordSet);
    if (base == nullptr) {
        throw std::logic_error("the package document has no base record set");
    }
    base->First();
    return *base;
}

void TBaseCommon::SetBaseRecordField(std::string_view field, std::string value) const {
    BaseRecord().FieldByName(field).SetValue(std::move(value));
}

void TBaseCommon::PostBaseRecord() const {
    BaseRecord().PostRow();
}

} // namespace osmir::edit
