// The registration sheet: a grid of cells addressed (col, row), both 1-based, each with a
// display text, a hidden value (the code behind a caption), a template name, an input kind and
// its look. It has no widgets: the sheet view draws it and raises the host's events, the set
// handlers and the registration form work on it directly.
//
// Storage is sparse: a cell takes memory only once something is set on it, hidden rows are
// intervals and merged ranges are kept once per row they span, so a large declared size costs
// nothing until cells are filled.
#pragma once

#include "edit/cellrange.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace osmir::edit {

class TSheetObserver;

// Input kinds of a cell.
inline constexpr int kInputEditable = 3;
inline constexpr int kInputLocked = 5;

// Border sides.
enum class TBorderSide { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// Border styles: none, a thin line, the thin frame of an unselected cell drawn in the default
// colour, and the thick frame of the selected cell.
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderThin = 1;
inline constexpr int kBorderFrame = 2;
inline constexpr int kBorderThick = 3;

// Image styles of a cell: the photo fitted into the cell, or the default picture.
inline constexpr int kImagePhoto = 1;
inline constexpr int kImageDefaultPicture = 2;

// The colour index that means "the default colour of what is drawn" (white background, black
// line).
inline constexpr int kDefaultColor = -1;

// Colours are 0xRRGGBB.
constexpr std::uint32_t Rgb(int red, int green, int blue) {
    return (static_cast<std::uint32_t>(red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(green & 0xFF) << 8) |
           static_cast<std::uint32_t>(blue & 0xFF);
}

enum class THorzAlign { Left, Center, Right };
enum class TVertAlign { Top, Middle, Bottom };

// How a cell looks: everything the view needs to draw it but its text and image.
struct TCellFormat {
    std::string fontName;
    int fontSize = 10;
    bool bold = false;
    THorzAlign align = THorzAlign::Left;
    TVertAlign valign = TVertAlign::Middle;
    bool wrap = false;
    int backColor = kDefaultColor;
    std::array<int, 4> border{}; // by TBorderSide
    std::array<int, 4> borderColor{kDefaultColor, kDefaultColor, kDefaultColor, kDefaultColor};
    friend bool operator==(const TCellFormat&, const TCellFormat&) = default;
};

// The image a cell shows: index 0 for none.
struct TCellImage {
    int index = 0;
    int style = 0;
    friend bool operator==(const TCellImage&, const TCellImage&) = default;
};

struct TMenuItem {
    int id = 0;
    std::string caption;
    friend bool operator==(const TMenuItem&, const TMenuItem&) = default;
};

class TSheet {
public:
    // Defaults of a fresh sheet and of every column and row not given a size.
    static constexpr int kDefaultColWidth = 72;
    static constexpr int kDefaultRowHeight = 20;

    TSheet();
    ~TSheet();
    TSheet(const TSheet&) = delete;
    TSheet& operator=(const TSheet&) = delete;

    // Template. Replaces the whole sheet; a malformed template throws ESheetTemplateError naming
    // the line, leaving the sheet as it was. The password is accepted for the caller's sake and
    // must be empty (std::invalid_argument otherwise). OpenTemplate throws EFileError when the
    // file cannot be read. Observers stay and hear Redrawn; the current cell becomes (1, 1),
    // the top row 1.
    void OpenTemplate(const std::string& path, std::string_view password);
    void LoadTemplateText(std::string_view text);
    // The same, naming the text's source in the messages ("gwy.cll").
    void LoadTemplateText(std::string_view text, std::string_view sourceName);

    // Size. Every cell outside 1..count is absent: getters give empty/default results and
    // setters do nothing.
    int GetColCount() const;
    int GetRowCount() const;
    // Negative counts count as 0. Shrinking drops the cells, sizes, hidden rows and merged
    // ranges that no longer fit; the current cell and top row are kept inside.
    void SetSize(int cols, int rows);
    bool Contains(int col, int row) const;

    std::string GetCellName(int col, int row) const;
    void SetCellName(int col, int row, std::string name);

    std::string GetCellText(int col, int row) const;
    void SetCellText(int col, int row, std::string text);
    // The text as shown (a merged range shows its first cell's text).
    std::string GetCellDisplayText(int col, int row) const;
    std::string GetCellValue(int col, int row) const;
    void SetCellValue(int col, int row, std::string value);
    // Text laid out by the caller: shown with its line breaks, never wrapped again.
    void SetResumeText(int col, int row, std::string text);
    // True after SetResumeText, until the text is set again otherwise.
    bool IsCellTextLaidOut(int col, int row) const;

    int GetCellInput(int col, int row) const;
    void SetCellInput(int col, int row, int kind);

    // An empty caption makes the button "..".
    void MakeButtonCell(int col, int row, std::string caption);
    void RemoveButtonCell(int col, int row);
    // Non-empty for a button cell.
    std::string GetCellButtonText(int col, int row) const;

    // Drop-down cells and their lists; an empty list makes the cell an ordinary one again.
    void SetCellDropList(int col, int row, std::vector<std::string> items);
    const std::vector<std::string>& GetCellDropList(int col, int row) const;
    bool IsDropCell(int col, int row) const;

    // Puts text (the view's clipboard text) into the cell as if typed: into the first cell of
    // its merged range, without carriage returns and without one trailing line break.
    void PasteText(int col, int row, std::string text);

    // Colours: FindColor returns the index of the RGB colour in the sheet's palette, adding it
    // when missing; index -1 is the default colour.
    int FindColor(std::uint32_t rgb);
    // 0 (black) for kDefaultColor and any index outside the palette.
    std::uint32_t ColorOf(int index) const;
    std::size_t ColorCount() const;
    void SetCellBackColor(int col, int row, int index);
    int GetCellBackColor(int col, int row) const;

    int GetCellBorder(int col, int row, TBorderSide side) const;
    void SetCellBorder(int col, int row, TBorderSide side, int style);
    int GetCellBorderColor(int col, int row, TBorderSide side) const;
    void SetCellBorderColor(int col, int row, TBorderSide side, int index);

    int GetCellFontSize(int col, int row) const;
    void SetCellFontSize(int col, int row, int size);
    std::string GetCellFontName(int col, int row) const;
    void SetCellFontName(int col, int row, std::string fontName);
    bool GetCellBold(int col, int row) const;
    void SetCellBold(int col, int row, bool bold);
    THorzAlign GetCellAlign(int col, int row) const;
    void SetCellAlign(int col, int row, THorzAlign align);
    TVertAlign GetCellVAlign(int col, int row) const;
    void SetCellVAlign(int col, int row, TVertAlign valign);
    bool GetCellWrap(int col, int row) const;
    void SetCellWrap(int col, int row, bool wrap);
    // The whole look at once, for drawing; the default look outside the sheet. A merged range
    // is drawn as one cell with its first cell's look, text and image. The reference holds
    // until the sheet is changed.
    const TCellFormat& GetCellFormat(int col, int row) const;
    // The look of every cell nothing was set on (the template's default statement). Cells
    // that already hold something keep their own look.
    const TCellFormat& GetDefaultFormat() const;
    void SetDefaultFormat(TCellFormat format);
    int GetDefaultInput() const;
    void SetDefaultInput(int kind);

    // Merging a range that overlaps another merged range, reaches outside the sheet, is a
    // single cell or is taller than kMaxMergedRangeRows does nothing; corners may be given in
    // any order.
    static constexpr int kMaxMergedRangeRows = 65536;
    void MergeCells(const TCellRange& range);
    // The merged range holding the cell, or the cell alone.
    TCellRange GetMergedRange(int col, int row) const;
    // Every merged range, by first row, then first column.
    std::vector<TCellRange> MergedRanges() const;

    int GetColWidth(int col) const;
    void SetColWidth(int col, int pixels);
    int GetRowHeight(int row) const;
    void SetRowHeight(int row, int pixels);

    int GetTopRow() const;
    void SetTopRow(int row);
    int GetCurrentCol() const;
    int GetCurrentRow() const;
    // The sheet is the only one: always 0.
    static int GetCurrentSheet() { return 0; }
    // Make the cell current; observers hear of the change.
    void MoveTo(int col, int row);
    void MoveFrom(int oldCol, int oldRow, int col, int row);

    bool IsRowHidden(int row) const;
    // Both clip the rows to the sheet; observers hear RowsVisibilityChanged when any row
    // changed.
    void HideRows(int first, int last);
    void ShowRows(int first, int last);

    // Images: AddImage returns an index > 0; a cell shows one image in a style.
    int AddImage(std::string file);
    // Also takes the image off every cell that showed it.
    void RemoveImage(int index);
    // Empty for an index that holds no image.
    std::string ImageFile(int index) const;
    // Index 0 takes the image off the cell; an index that holds no image or a style other than
    // kImagePhoto and kImageDefaultPicture changes nothing.
    void SetCellImage(int col, int row, int index, int style);
    TCellImage GetCellImage(int col, int row) const;

    // Context menu items; AddMenuItem works only while the host handles OnMenuStart, which
    // the view brackets with BeginMenu (forgetting the last menu's items) and EndMenu.
    void AddMenuItem(int id, std::string caption);
    const std::vector<TMenuItem>& MenuItems() const;
    void BeginMenu();
    void EndMenu();

    // Commit the view's in-place edit; repaint.
    void EndEdit();
    void Redraw();

    // An observer is told once however often it is added.
    void AddObserver(TSheetObserver& observer);
    void RemoveObserver(TSheetObserver& observer);

    // The cells with a name, row by row and in each row column by column (template order).
    std::vector<TCellPos> NamedCells() const;
    // The number of cells that hold something of their own.
    std::size_t StoredCellCount() const;

private:
    struct TCell;
    struct TContent;

    const TCell* FindCell(int col, int row) const;
    // The cell to change, made from the defaults when new; nullptr outside the sheet.
    TCell* CellToChange(int col, int row);
    void NotifyRedrawn();
    void Notify(const std::function<void(TSheetObserver&)>& tell);

    std::unique_ptr<TContent> content_;
    std::vector<TSheetObserver*> observers_;
    std::vector<TMenuItem> menuItems_;
    bool menuOpen_ = false;
};

} // namespace osmir::edit
