// The sheet's cells live in one ordered map keyed by (row, col), so that walking it gives the
// template order and only the cells that hold something take memory. Loading a template builds
// a second sheet and takes its content over, so that a refused template leaves this one alone.
#include "edit/sheet.h"

#include "base/fileio.h"
#include "edit/mergeindex.h"
#include "edit/rowset.h"
#include "edit/sheetobserver.h"
#include "edit/sheettemplate.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace osmir::edit {

namespace {

using TCellKey = std::pair<int, int>; // (row, col)

// Callers pass column before row, while the key holds the row first, so that the maps sort row by
// row: column 3 of row 1 is {1, 3} and comes before column 1 of row 2, {2, 1}.
TCellKey KeyOf(int col, int row) {
    return {row, col};
}

bool IsBorderStyle(int style) {
    return style >= kBorderNone && style <= kBorderThick;
}
bool IsInputKind(int kind) {
    return kind == kInputEditable || kind == kInputLocked;
}
bool IsImageStyle(int style) {
    return style == kImagePhoto || style == kImageDefaultPicture;
}
// A side cast from an arbitrary number is not caught here. The border setters compare the result
// with 4 before they use it.
std::size_t SideIndex(TBorderSide side) {
    return static_cast<std::size_t>(side);
}

} // namespace

// A stored cell carries its own full copy of the format and input kind, so later changes of the
// sheet's defaults do not reach it.
struct TSheet::TCell {
    std::string name;
    std::string text;
    std::string value;
    std::string button;
    std::vector<std::string> drop;
    TCellFormat format;
    int input = kInputLocked;
    // Set by SetResumeText and cleared by SetCellText, so it always speaks of the text now in the
    // cell.
    bool laidOut = false;
};

// What a template replaces is gathered behind one pointer, so that LoadTemplateText can exchange
// it in a single swap. The menu and the observers live in TSheet itself and survive the swap.
struct TSheet::TContent {
    int cols = 0;
    int rows = 0;
    std::map<TCellKey, TCell> cells;
    TCellFormat defaultFormat;
    int defaultInput = kInputLocked;
    std::map<int, int> colWidths;
    std::map<int, int> rowHeights;
    TRowSet hiddenRows;
    TMergeIndex merges;
    std::vector<std::uint32_t> palette;
    // The way back from a colour to its position in palette. The two must grow together, which
    // FindColor sees to.
    std::unordered_map<std::uint32_t, int> paletteIndex;
    std::map<int, std::string> images;
    // Kept apart from cells, so placing an image does not create a stored cell. The index in each
    // entry refers to a key of images.
    std::map<TCellKey, TCellImage> cellImages;
    int topRow = 0;
    int currentCol = 0;
    int currentRow = 0;

    // kDefaultColor is accepted although it has no palette entry, so a valid index must still be
    // compared with it before the palette is read.
    bool ValidColor(int index) const {
        return index == kDefaultColor ||
               (index >= 0 && static_cast<std::size_t>(index) < palette.size());
    }
    // The current cell and the top row inside the sheet: (1, 1) unless the sheet is empty.
    void KeepPositionsInside() {
        // std::clamp needs its lower bound not to exceed the upper one, so a count of 0 is handled
        // apart. With 5 rows, 9 becomes 5 and 0 becomes 1; with none, the result is 0.
        const auto inside = [](int value, int count) {
            return count == 0 ? 0 : std::clamp(value, 1, count);
        };
        currentCol = inside(currentCol, cols);
        currentRow = inside(currentRow, rows);
        topRow = inside(topRow, rows);
    }
};

// The destructor is defined in this file because destroying the unique_ptr needs TContent to be a
// complete type.
TSheet::TSheet() : content_(std::make_unique<TContent>()) {}

TSheet::~TSheet() = default;

// --- template --------------------------------------------------------------------------------

namespace {

// Lays the keys that were given over a base format and leaves the rest of it alone. Colours become
// indexes into this sheet's palette, so the result is meaningful only for the sheet passed in.
TCellFormat FormatWithKeys(TSheet& sheet, TCellFormat format, const TCellKeys& keys) {
    if (keys.font) {
        format.fontName = *keys.font;
    }
    if (keys.size) {
        format.fontSize = *keys.size;
    }
    if (keys.bold) {
        format.bold = *keys.bold;
    }
    if (keys.align) {
        format.align = *keys.align;
    }
    if (keys.valign) {
        format.valign = *keys.valign;
    }
    if (keys.wrap) {
        format.wrap = *keys.wrap;
    }
    if (keys.back) {
        format.backColor = sheet.FindColor(*keys.back);
    }
    const int color = keys.borderColor ? sheet.FindColor(*keys.borderColor) : kDefaultColor;
    for (std::size_t side = 0; side < keys.border.size(); ++side) {
        if (keys.border[side]) {
            format.border[side] = *keys.border[side];
            // A border colour reaches only the sides that also have a style in the same keys; the
            // other sides keep the colour of the base format.
            if (keys.borderColor) {
                format.borderColor[side] = color;
            }
        }
    }
    return format;
}

// The keys of a statement on one cell, borders aside.
void ApplyContentKeys(TSheet& sheet, int col, int row, const TCellKeys& keys) {
    TCellKeys look = keys;
    // ApplyOutlineBorders puts the borders along the edge of the whole range, whereas this
    // function works on one cell.
    look.border = {};
    // Starts from the cell's present format, so a later statement for the same cell overrides just
    // the keys it names. The setters below run in either case, so even a statement without keys
    // leaves a stored cell behind.
    const TCellFormat format = FormatWithKeys(sheet, sheet.GetCellFormat(col, row), look);
    sheet.SetCellFontName(col, row, format.fontName);
    sheet.SetCellFontSize(col, row, format.fontSize);
    sheet.SetCellBold(col, row, format.bold);
    sheet.SetCellAlign(col, row, format.align);
    sheet.SetCellVAlign(col, row, format.valign);
    sheet.SetCellWrap(col, row, format.wrap);
    sheet.SetCellBackColor(col, row, format.backColor);
    // A missing key leaves the property as it was; a key that is present but empty does set it.
    // For a button, the empty caption turns into "..".
    if (keys.name) {
        sheet.SetCellName(col, row, *keys.name);
    }
    if (keys.text) {
        sheet.SetCellText(col, row, *keys.text);
    }
    if (keys.value) {
        sheet.SetCellValue(col, row, *keys.value);
    }
    if (keys.input) {
        sheet.SetCellInput(col, row, *keys.input);
    }
    if (keys.button) {
        sheet.MakeButtonCell(col, row, *keys.button);
    }
    if (keys.drop) {
        sheet.SetCellDropList(col, row, *keys.drop);
    }
}

// Borders go to the edge cells, not to the inside of the range. For columns 2 to 4 and rows 1 to
// 3, a left border is set on column 2 in rows 1, 2 and 3.
void ApplyOutlineBorders(TSheet& sheet, const TCellRange& range, const TCellKeys& keys) {
    const int color = keys.borderColor ? sheet.FindColor(*keys.borderColor) : kDefaultColor;
    // Dereferences the side's style, so each call has to follow a check that the side was given.
    const auto setSide = [&](int col, int row, TBorderSide side) {
        sheet.SetCellBorder(col, row, side, *keys.border[SideIndex(side)]);
        if (keys.borderColor) {
            sheet.SetCellBorderColor(col, row, side, color);
        }
    };
    if (keys.border[SideIndex(TBorderSide::Left)] || keys.border[SideIndex(TBorderSide::Right)]) {
        for (int row = range.row1; row <= range.row2; ++row) {
            if (keys.border[SideIndex(TBorderSide::Left)]) {
                setSide(range.col1, row, TBorderSide::Left);
            }
            if (keys.border[SideIndex(TBorderSide::Right)]) {
                setSide(range.col2, row, TBorderSide::Right);
            }
        }
    }
    if (keys.border[SideIndex(TBorderSide::Top)] || keys.border[SideIndex(TBorderSide::Bottom)]) {
        for (int col = range.col1; col <= range.col2; ++col) {
            if (keys.border[SideIndex(TBorderSide::Top)]) {
                setSide(col, range.row1, TBorderSide::Top);
            }
            if (keys.border[SideIndex(TBorderSide::Bottom)]) {
                setSide(col, range.row2, TBorderSide::Bottom);
            }
        }
    }
}

void BuildFromTemplate(TSheet& sheet, const TSheetTemplate& parsed) {
    // The size comes first: the setters for cells, widths and heights ignore positions outside the
    // sheet, and a new sheet is empty.
    sheet.SetSize(parsed.cols, parsed.rows);
    // The defaults have to be set before the cells, because a cell copies them when it is first
    // stored. FormatWithKeys enters the colours in the palette before SetDefaultFormat checks
    // them.
    sheet.SetDefaultFormat(FormatWithKeys(sheet, TCellFormat{}, parsed.defaults));
    if (parsed.defaults.input) {
        sheet.SetDefaultInput(*parsed.defaults.input);
    }
    for (const TTemplateSpan& span : parsed.colWidths) {
        for (int col = span.first; col <= span.last; ++col) {
            sheet.SetColWidth(col, span.pixels);
        }
    }
    for (const TTemplateSpan& span : parsed.rowHeights) {
        for (int row = span.first; row <= span.last; ++row) {
            sheet.SetRowHeight(row, span.pixels);
        }
    }
    for (const TTemplateSpan& span : parsed.hiddenRows) {
        sheet.HideRows(span.first, span.last);
    }
    for (const TTemplateCells& cells : parsed.cells) {
        // Statements are applied in template order, so where two touch the same cell the later one
        // wins. Content goes to the range's top-left cell, where GetCellDisplayText looks for it.
        sheet.MergeCells(cells.range);
        ApplyContentKeys(sheet, cells.range.col1, cells.range.row1, cells.keys);
        ApplyOutlineBorders(sheet, cells.range, cells.keys);
    }
}

} // namespace

void TSheet::OpenTemplate(const std::string& path, std::string_view password) {
    if (!password.empty()) {
        throw std::invalid_argument("sheet templates have no password");
    }
    // One byte more than a template may have is enough for the parser to refuse it: a huge
    // file is never read whole.
    std::ifstream file = OpenForReading(path);
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    // Text of exactly the limit still leads to another read, so that one byte too many is noticed.
    // Reading goes by chunks, so the text may end up to 64 KiB over the limit.
    while (file && text.size() <= TSheetTemplateLimits::kMaxTextBytes) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // count: gcount tells how many arrived.
        text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    // Reaching the end of the file also ends the loop; bad() singles out a real read error, which
    // would otherwise pass as a shorter template.
    if (file.bad()) {
        throw EFileError("无法读取文件 \"" + path + "\"");
    }
    // The parser is given just the file's name as the source, without its directory.
    LoadTemplateText(text, std::filesystem::path(path).filename().string());
}

void TSheet::LoadTemplateText(std::string_view text) {
    LoadTemplateText(text, "template");
}

void TSheet::LoadTemplateText(std::string_view text, std::string_view sourceName) {
    const TSheetTemplate parsed = ParseSheetTemplate(text, sourceName);
    // Parsing or building may throw; until the swap this sheet is untouched. The staging sheet has
    // no observers, so the notices from HideRows while it is built reach nobody.
    TSheet staging;
    BuildFromTemplate(staging, parsed);
    staging.content_->currentCol = 1;
    staging.content_->currentRow = 1;
    staging.content_->topRow = 1;
    // Turns the ones above into zeros when the template's sheet has no columns or rows.
    staging.content_->KeepPositionsInside();
    // The old content moves into staging and is destroyed with it on return. References handed out
    // earlier, such as those from GetCellFormat, end there.
    content_.swap(staging.content_);
    menuItems_.clear();
    menuOpen_ = false;
    // Told last, when content and menu are both in their new state, since observers may read the
    // sheet at once.
    NotifyRedrawn();
}

// --- size and cells --------------------------------------------------------------------------

int TSheet::GetColCount() const {
    return content_->cols;
}
int TSheet::GetRowCount() const {
    return content_->rows;
}

// Shrinking drops what lies outside: cells, placed images, widths, heights, hidden rows and
// merges. The palette, the defaults and the list of image files stay. Negative sizes count as 0,
// and observers are not told.
void TSheet::SetSize(int cols, int rows) {
    TContent& c = *content_;
    c.cols = std::max(cols, 0);
    c.rows = std::max(rows, 0);
    const auto outside = [&c](const TCellKey& key) {
        // The key's first part is the row and its second the column, the reverse of the
        // parameters.
        return key.first > c.rows || key.second > c.cols;
    };
    std::erase_if(c.cells, [&](const auto& entry) { return outside(entry.first); });
    std::erase_if(c.cellImages, [&](const auto& entry) { return outside(entry.first); });
    std::erase_if(c.colWidths, [&c](const auto& entry) { return entry.first > c.cols; });
    std::erase_if(c.rowHeights, [&c](const auto& entry) { return entry.first > c.rows; });
    c.hiddenRows.KeepUpTo(c.rows);
    c.merges.KeepInside(c.cols, c.rows);
    // Position 0 marks a sheet that was empty. Growing starts it at (1, 1); if it is still empty,
    // KeepPositionsInside puts the zeros back.
    if (c.currentCol == 0 || c.currentRow == 0) {
        c.currentCol = c.currentRow = c.topRow = 1;
    }
    c.KeepPositionsInside();
}

bool TSheet::Contains(int col, int row) const {
    return col >= 1 && row >= 1 && col <= content_->cols && row <= content_->rows;
}

// Null means that nothing was stored for the position, inside the sheet or not. The getters then
// answer with an empty value or the sheet's default.
const TSheet::TCell* TSheet::FindCell(int col, int row) const {
    auto it = content_->cells.find(KeyOf(col, row));
    return it == content_->cells.end() ? nullptr : &it->second;
}

// The common way in for the cell setters. Outside the sheet it returns null, which makes them do
// nothing; inside it creates the missing cell. The pointer holds until the cell is erased, since a
// std::map does not move its nodes.
TSheet::TCell* TSheet::CellToChange(int col, int row) {
    if (!Contains(col, row)) {
        return nullptr;
    }
    auto [it, added] = content_->cells.try_emplace(KeyOf(col, row));
    if (added) {
        // Without the copy, setting one property, such as the name, would throw the cell's look
        // back from the sheet's defaults to those of TCellFormat.
        it->second.format = content_->defaultFormat;
        it->second.input = content_->defaultInput;
    }
    return &it->second;
}

std::string TSheet::GetCellName(int col, int row) const {
    const TCell* cell = FindCell(col, row);
    return cell ? cell->name : std::string();
}

void TSheet::SetCellName(int col, int row, std::string name) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->name = std::move(name);
    }
}

std::string TSheet::GetCellText(int col, int row) const {
    const TCell* cell = FindCell(col, row);
    return cell ? cell->text : std::string();
}

void TSheet::SetCellText(int col, int row, std::string text) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->text = std::move(text);
        cell->laidOut = false;
    }
}

std::string TSheet::GetCellDisplayText(int col, int row) const {
    if (!Contains(col, row)) {
        return {};
    }
    // A position anywhere in a merged range shows the text of the top-left cell. GetCellText, by
    // contrast, reads exactly the cell it is given.
    const TCellRange range = GetMergedRange(col, row);
    return GetCellText(range.col1, range.row1);
}

std::string TSheet::GetCellValue(int col, int row) const {
    const TCell* cell = FindCell(col, row);
    return cell ? cell->value : std::string();
}

void TSheet::SetCellValue(int col, int row, std::string value) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->value = std::move(value);
    }
}

// Stores text that already has its final layout, as IsCellTextLaidOut then reports. A later
// SetCellText or PasteText takes the mark away.
void TSheet::SetResumeText(int col, int row, std::string text) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->text = std::move(text);
        cell->laidOut = true;
    }
}

bool TSheet::IsCellTextLaidOut(int col, int row) const {
    const TCell* cell = FindCell(col, row);
    return cell && cell->laidOut;
}

int TSheet::GetCellInput(int col, int row) const {
    const TCell* cell = FindCell(col, row);
    return cell ? cell->input : content_->defaultInput;
}

void TSheet::SetCellInput(int col, int row, int kind) {
    if (!IsInputKind(kind)) {
        return;
    }
    if (TCell* cell = CellToChange(col, row)) {
        cell->input = kind;
    }
}

void TSheet::MakeButtonCell(int col, int row, std::string caption) {
    if (TCell* cell = CellToChange(col, row)) {
        // An empty button text stands for no button, as RemoveButtonCell leaves it, so an empty
        // caption needs a replacement.
        cell->button = caption.empty() ? std::string("..") : std::move(caption);
    }
}

void TSheet::RemoveButtonCell(int col, int row) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->button.clear();
    }
}

std::string TSheet::GetCellButtonText(int col, int row) const {
    const TCell* cell = FindCell(col, row);
    return cell ? cell->button : std::string();
}

void TSheet::SetCellDropList(int col, int row, std::vector<std::string> items) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->drop = std::move(items);
    }
}

const std::vector<std::string>& TSheet::GetCellDropList(int col, int row) const {
    // The result is a reference, so a cell that is not stored needs an empty list that outlives
    // the call. The reference to a stored cell's list lasts only as long as that cell.
    static const std::vector<std::string> kNoItems;
    const TCell* cell = FindCell(col, row);
    return cell ? cell->drop : kNoItems;
}

bool TSheet::IsDropCell(int col, int row) const {
    return !GetCellDropList(col, row).empty();
}

void TSheet::PasteText(int col, int row, std::string text) {
    if (!Contains(col, row)) {
        return;
    }
    // "a\r\nb\r\n" is stored as "a\nb": the carriage returns go first, then a single final line
    // break. Further trailing breaks are kept as typed.
    std::erase(text, '\r');
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    // Text pasted anywhere in a merged range goes to its top-left cell, the one GetCellDisplayText
    // reads.
    const TCellRange range = GetMergedRange(col, row);
    SetCellText(range.col1, range.row1, std::move(text));
}

// --- colours, borders, fonts -----------------------------------------------------------------

int TSheet::FindColor(std::uint32_t rgb) {
    // The top byte is dropped, so 0xFF112233 and 0x112233 share one palette entry.
    rgb &= 0xFFFFFFU;
    TContent& c = *content_;
    // The palette's size before the push is the index the new colour will get. Entries are not
    // removed, so an index stays valid until a template replaces the content.
    auto [it, added] = c.paletteIndex.try_emplace(rgb, static_cast<int>(c.palette.size()));
    if (added) {
        c.palette.push_back(rgb);
    }
    return it->second;
}

// Returns 0 for kDefaultColor and for unknown indexes alike, which is also the value of black;
// callers that must tell them apart have to look at the index.
std::uint32_t TSheet::ColorOf(int index) const {
    return content_->ValidColor(index) && index != kDefaultColor
               ? content_->palette[static_cast<std::size_t>(index)]
               : 0;
}

std::size_t TSheet::ColorCount() const {
    return content_->palette.size();
}

// The index has to come from FindColor on this sheet. One that is out of range is ignored and the
// cell keeps its colour.
void TSheet::SetCellBackColor(int col, int row, int index) {
    if (!content_->ValidColor(index)) {
        return;
    }
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.backColor = index;
    }
}

int TSheet::GetCellBackColor(int col, int row) const {
    return GetCellFormat(col, row).backColor;
}

int TSheet::GetCellBorder(int col, int row, TBorderSide side) const {
    // at() throws std::out_of_range for a side that does not exist, whereas the setters return
    // quietly.
    return GetCellFormat(col, row).border.at(SideIndex(side));
}

void TSheet::SetCellBorder(int col, int row, TBorderSide side, int style) {
    // Checked before CellToChange, so a refused call does not leave a stored cell behind.
    if (!IsBorderStyle(style) || SideIndex(side) >= 4) {
        return;
    }
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.border.at(SideIndex(side)) = style;
    }
}

int TSheet::GetCellBorderColor(int col, int row, TBorderSide side) const {
    return GetCellFormat(col, row).borderColor.at(SideIndex(side));
}

void TSheet::SetCellBorderColor(int col, int row, TBorderSide side, int index) {
    if (!content_->ValidColor(index) || SideIndex(side) >= 4) {
        return;
    }
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.borderColor.at(SideIndex(side)) = index;
    }
}

int TSheet::GetCellFontSize(int col, int row) const {
    return GetCellFormat(col, row).fontSize;
}

void TSheet::SetCellFontSize(int col, int row, int size) {
    // A size of zero or less is ignored, so the cell keeps the one it had.
    if (size <= 0) {
        return;
    }
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.fontSize = size;
    }
}

std::string TSheet::GetCellFontName(int col, int row) const {
    return GetCellFormat(col, row).fontName;
}

void TSheet::SetCellFontName(int col, int row, std::string fontName) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.fontName = std::move(fontName);
    }
}

bool TSheet::GetCellBold(int col, int row) const {
    return GetCellFormat(col, row).bold;
}

void TSheet::SetCellBold(int col, int row, bool bold) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.bold = bold;
    }
}

THorzAlign TSheet::GetCellAlign(int col, int row) const {
    return GetCellFormat(col, row).align;
}

void TSheet::SetCellAlign(int col, int row, THorzAlign align) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.align = align;
    }
}

TVertAlign TSheet::GetCellVAlign(int col, int row) const {
    return GetCellFormat(col, row).valign;
}

void TSheet::SetCellVAlign(int col, int row, TVertAlign valign) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.valign = valign;
    }
}

bool TSheet::GetCellWrap(int col, int row) const {
    return GetCellFormat(col, row).wrap;
}

void TSheet::SetCellWrap(int col, int row, bool wrap) {
    if (TCell* cell = CellToChange(col, row)) {
        cell->format.wrap = wrap;
    }
}

// The reference points into the stored cell or to the sheet's default format, so it follows later
// changes. Copy it before a call that may erase the cell or load a template.
const TCellFormat& TSheet::GetCellFormat(int col, int row) const {
    const TCell* cell = FindCell(col, row);
    return cell ? cell->format : content_->defaultFormat;
}

const TCellFormat& TSheet::GetDefaultFormat() const {
    return content_->defaultFormat;
}

// Replaces invalid parts instead of refusing the whole format. The new default shows in cells that
// are not stored yet; stored ones keep their copy.
void TSheet::SetDefaultFormat(TCellFormat format) {
    TContent& c = *content_;
    if (!c.ValidColor(format.backColor)) {
        format.backColor = kDefaultColor;
    }
    for (int& color : format.borderColor) {
        if (!c.ValidColor(color)) {
            color = kDefaultColor;
        }
    }
    for (int& style : format.border) {
        if (!IsBorderStyle(style)) {
            style = kBorderNone;
        }
    }
    c.defaultFormat = std::move(format);
}

int TSheet::GetDefaultInput() const {
    return content_->defaultInput;
}

void TSheet::SetDefaultInput(int kind) {
    if (IsInputKind(kind)) {
        content_->defaultInput = kind;
    }
}

// --- merged ranges, sizes, position ----------------------------------------------------------

void TSheet::MergeCells(const TCellRange& range) {
    // The corners may come in any order: (4, 5) and (2, 1) give columns 2 to 4 and rows 1 to 5.
    const TCellRange ordered{std::min(range.col1, range.col2), std::min(range.row1, range.row2),
                             std::max(range.col1, range.col2), std::max(range.row1, range.row2)};
    // With both ordered corners inside, the whole range is. The row difference is one less than
    // the row count, so exactly kMaxMergedRangeRows rows still pass and one more is refused. A
    // refused range is ignored without notice.
    if (ordered.IsSingleCell() || !Contains(ordered.col1, ordered.row1) ||
        !Contains(ordered.col2, ordered.row2) ||
        static_cast<long long>(ordered.row2) - ordered.row1 >= kMaxMergedRangeRows) {
        return;
    }
    content_->merges.Add(ordered);
}

TCellRange TSheet::GetMergedRange(int col, int row) const {
    // A cell outside the merges is its own range, so callers can use col1 and row1 without asking
    // whether it is merged.
    return content_->merges.Find(col, row).value_or(TCellRange{col, row, col, row});
}

std::vector<TCellRange> TSheet::MergedRanges() const {
    return content_->merges.Ranges();
}

int TSheet::GetColWidth(int col) const {
    // Outside the sheet the width is 0; inside, a column without an entry has the default width. A
    // stored width of 0 is therefore distinct from one that was not set.
    if (col < 1 || col > content_->cols) {
        return 0;
    }
    auto it = content_->colWidths.find(col);
    return it == content_->colWidths.end() ? kDefaultColWidth : it->second;
}

void TSheet::SetColWidth(int col, int pixels) {
    if (col >= 1 && col <= content_->cols && pixels >= 0) {
        content_->colWidths[col] = pixels;
    }
}

int TSheet::GetRowHeight(int row) const {
    if (row < 1 || row > content_->rows) {
        return 0;
    }
    auto it = content_->rowHeights.find(row);
    return it == content_->rowHeights.end() ? kDefaultRowHeight : it->second;
}

void TSheet::SetRowHeight(int row, int pixels) {
    if (row >= 1 && row <= content_->rows && pixels >= 0) {
        content_->rowHeights[row] = pixels;
    }
}

int TSheet::GetTopRow() const {
    return content_->topRow;
}

void TSheet::SetTopRow(int row) {
    // A row outside the sheet is ignored, not clamped, and observers are not told of a change.
    if (row >= 1 && row <= content_->rows) {
        content_->topRow = row;
    }
}

int TSheet::GetCurrentCol() const {
    return content_->currentCol;
}
int TSheet::GetCurrentRow() const {
    return content_->currentRow;
}

void TSheet::MoveTo(int col, int row) {
    // The old position is passed by value, so MoveFrom can overwrite the current cell and still
    // report where it was.
    MoveFrom(content_->currentCol, content_->currentRow, col, row);
}

// The caller supplies the old position that observers hear. The new one is stored before they are
// told, so reading the sheet from the callback gives the new cell. They are told even when both
// positions are the same.
void TSheet::MoveFrom(int oldCol, int oldRow, int col, int row) {
    if (!Contains(col, row)) {
        return;
    }
    content_->currentCol = col;
    content_->currentRow = row;
    Notify(
        [&](TSheetObserver& observer) { observer.CurrentCellChanged(oldCol, oldRow, col, row); });
}

bool TSheet::IsRowHidden(int row) const {
    return content_->hiddenRows.Contains(row);
}

void TSheet::HideRows(int first, int last) {
    // The range is cut to the sheet. With 10 rows, 8 to 20 hides 8 to 10, while 12 to 20 becomes
    // the empty interval 12 to 10 and changes nothing. Hiding rows that are already hidden tells
    // nobody.
    if (content_->hiddenRows.Insert(std::max(first, 1), std::min(last, content_->rows))) {
        Notify([](TSheetObserver& observer) { observer.RowsVisibilityChanged(); });
    }
}

void TSheet::ShowRows(int first, int last) {
    // The range may include rows that were visible; observers are told as long as at least one
    // hidden row was shown.
    if (content_->hiddenRows.Erase(std::max(first, 1), std::min(last, content_->rows))) {
        Notify([](TSheetObserver& observer) { observer.RowsVisibilityChanged(); });
    }
}

// --- images ----------------------------------------------------------------------------------

int TSheet::AddImage(std::string file) {
    // Finds the lowest free index by walking the ordered keys: with 1, 2 and 4 taken it stops at
    // 3. Index 0 is not given out, because SetCellImage uses it to take an image away.
    int index = 1;
    for (const auto& entry : content_->images) {
        if (entry.first != index) {
            break; // the first gap
        }
        ++index;
    }
    content_->images.emplace(index, std::move(file));
    return index;
}

void TSheet::RemoveImage(int index) {
    if (content_->images.erase(index) == 0) {
        return;
    }
    // AddImage hands freed indexes out again, so a placement left behind would later show a
    // different file.
    std::erase_if(content_->cellImages,
                  [index](const auto& entry) { return entry.second.index == index; });
}

std::string TSheet::ImageFile(int index) const {
    auto it = content_->images.find(index);
    return it == content_->images.end() ? std::string() : it->second;
}

void TSheet::SetCellImage(int col, int row, int index, int style) {
    if (!Contains(col, row)) {
        return;
    }
    // Index 0 clears the cell's image whatever the style. Otherwise an unknown image or style
    // leaves the present one in place.
    if (index == 0) {
        content_->cellImages.erase(KeyOf(col, row));
    } else if (content_->images.contains(index) && IsImageStyle(style)) {
        content_->cellImages[KeyOf(col, row)] = TCellImage{index, style};
    }
}

TCellImage TSheet::GetCellImage(int col, int row) const {
    auto it = content_->cellImages.find(KeyOf(col, row));
    return it == content_->cellImages.end() ? TCellImage{} : it->second;
}

// --- menu, repaint, observers ----------------------------------------------------------------

void TSheet::AddMenuItem(int id, std::string caption) {
    // Items count only between BeginMenu and EndMenu; outside that span they are dropped.
    if (menuOpen_) {
        menuItems_.push_back(TMenuItem{id, std::move(caption)});
    }
}

const std::vector<TMenuItem>& TSheet::MenuItems() const {
    return menuItems_;
}

// Starts from an empty list. EndMenu merely stops the adding, so the items stay readable until the
// next BeginMenu or template.
void TSheet::BeginMenu() {
    menuItems_.clear();
    menuOpen_ = true;
}

void TSheet::EndMenu() {
    menuOpen_ = false;
}

void TSheet::EndEdit() {
    Notify([](TSheetObserver& observer) { observer.EditEnded(); });
}

void TSheet::Redraw() {
    NotifyRedrawn();
}

void TSheet::NotifyRedrawn() {
    Notify([](TSheetObserver& observer) { observer.Redrawn(); });
}

// Tells the observers in the order they were added. It walks a copy, because a callback that adds
// or removes observers would invalidate iterators into observers_; one added meanwhile hears from
// the next notice on.
void TSheet::Notify(const std::function<void(TSheetObserver&)>& tell) {
    // An observer may remove itself or another one while it is told: each is told only while
    // it is still registered.
    for (TSheetObserver* observer : std::vector(observers_)) {
        // Compares pointers without following them, so an observer that was removed and destroyed
        // during this round is not touched.
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
            tell(*observer);
        }
    }
}

// Adding the same observer twice has no effect, so it hears each notice once. The sheet keeps a
// bare pointer: an observer has to be removed before it is destroyed.
void TSheet::AddObserver(TSheetObserver& observer) {
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) {
        observers_.push_back(&observer);
    }
}

void TSheet::RemoveObserver(TSheetObserver& observer) {
    std::erase(observers_, &observer);
}

// The map's order makes the result run row by row, left to right. The key's parts are swapped
// back, since TCellPos takes the column first.
std::vector<TCellPos> TSheet::NamedCells() const {
    std::vector<TCellPos> named;
    for (const auto& [key, cell] : content_->cells) {
        if (!cell.name.empty()) {
            named.push_back(TCellPos{key.second, key.first});
        }
    }
    return named;
}

// Counts cells that a setter has touched, even if their content was emptied since. SetSize and
// loading a template are what remove them.
std::size_t TSheet::StoredCellCount() const {
    return content_->cells.size();
}

} // namespace osmir::edit
