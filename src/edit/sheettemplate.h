// The sheet template text (docs/sheet-template.md): parsing it into the statements a sheet is
// built from. Parsing checks everything a sheet could refuse, so that building never fails
// half-way: a template either loads whole or not at all.
#pragma once

#include "base/osmirerror.h"
#include "edit/cellrange.h"
#include "edit/sheet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir::edit {

// A template refused: the message is "<file> 第<line>行：<reason>"; line 0 for a fault of the
// whole text (too long, empty).
class ESheetTemplateError : public EOsmirError {
public:
    ESheetTemplateError(std::string sourceName, int line, const std::string& reason);

    const std::string& SourceName() const { return sourceName_; }
    int Line() const { return line_; }

private:
    std::string sourceName_;
    int line_;
};

// Limits that keep hostile or broken templates cheap.
struct TSheetTemplateLimits {
    static constexpr int kMaxCols = 256;
    static constexpr int kMaxRows = 4096;
    static constexpr std::size_t kMaxTextBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    // Cells a template may describe one by one (a range's first cell and its outline count).
    static constexpr std::size_t kMaxDescribedCells = 65536;
    // The merged ranges' heights added up.
    static constexpr std::size_t kMaxMergedRows = 65536;
    static constexpr std::size_t kMaxStyles = 1024;
    static constexpr std::size_t kMaxColors = 4096;
    static constexpr std::size_t kMaxDropItems = 1024;
    // The bytes of the strings the cells hold (a list item counts its text and the 32 bytes
    // of its slot), their styles' included, added up over the statements: a style used often
    // cannot multiply a long text or list without bound.
    static constexpr std::size_t kMaxCellTextBytes = 16 * 1024 * 1024;
    // Columns and rows given a width or height, added up over the statements.
    static constexpr std::size_t kMaxSizedColsAndRows = 65536;
    static constexpr int kMaxPixels = 10000;
    static constexpr int kMaxFontSize = 200;
};

// The keys of one cell, style or default statement, each present only when given.
struct TCellKeys {
    std::optional<std::string> name;
    std::optional<std::string> text;
    std::optional<std::string> value;
    std::optional<int> input;
    std::optional<std::string> button;
    std::optional<std::vector<std::string>> drop;
    std::optional<std::string> font;
    std::optional<int> size;
    std::optional<bool> bold;
    std::optional<THorzAlign> align;
    std::optional<TVertAlign> valign;
    std::optional<bool> wrap;
    std::optional<std::uint32_t> back;
    std::array<std::optional<int>, 4> border; // by TBorderSide
    std::optional<std::uint32_t> borderColor;

    // The keys of other, given later, override these.
    void Overlay(const TCellKeys& other);
};

struct TTemplateCells {
    TCellRange range; // a single cell has col1 == col2 and row1 == row2
    TCellKeys keys;   // the styles it names already folded in
};

// Column or row spans with a size in pixels, in template order.
struct TTemplateSpan {
    int first = 0;
    int last = 0;
    int pixels = 0;
};

struct TSheetTemplate {
    int cols = 0;
    int rows = 0;
    TCellKeys defaults;
    std::vector<TTemplateSpan> colWidths;
    std::vector<TTemplateSpan> rowHeights;
    std::vector<TTemplateSpan> hiddenRows; // pixels unused
    std::vector<TTemplateCells> cells;
};

// Throws ESheetTemplateError for the first fault, naming sourceName and the line.
TSheetTemplate ParseSheetTemplate(std::string_view text, std::string_view sourceName);

// A1 notation: "A" is column 1, "Z" 26, "AA" 27; 0 when the letters are no column (or beyond
// a million columns).
int ColumnOfLetters(std::string_view letters);
std::string LettersOfColumn(int col);

} // namespace osmir::edit
