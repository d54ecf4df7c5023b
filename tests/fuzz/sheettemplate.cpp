// Fuzz target: the sheet template parser on any bytes. A refused template names a line of the
// text and leaves the sheet as it was; an accepted one gives a sheet within the limits whose
// merged ranges lie inside it without overlapping and whose named cells are inside it.
#include "edit/sheettemplate.h"
#include "edit/sheet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using osmir::edit::ESheetTemplateError;
using osmir::edit::TCellRange;
using osmir::edit::TSheet;
using Limits = osmir::edit::TSheetTemplateLimits;

constexpr std::string_view kKnownTemplate = "osmir-sheet 1\nsize 3 3\ncell A1:B2 name=\"A0101\"\n";

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckAccepted(const TSheet& sheet) {
    Require(sheet.GetColCount() >= 1 && sheet.GetColCount() <= Limits::kMaxCols);
    Require(sheet.GetRowCount() >= 1 && sheet.GetRowCount() <= Limits::kMaxRows);
    Require(sheet.StoredCellCount() <= Limits::kMaxDescribedCells);
    const auto ranges = sheet.MergedRanges();
    for (const TCellRange& range : ranges) {
        Require(range.col1 >= 1 && range.row1 >= 1 && range.col2 <= sheet.GetColCount() &&
                range.row2 <= sheet.GetRowCount() && !range.IsSingleCell());
        // Every corner finds its own range: none is covered by another.
        Require(sheet.GetMergedRange(range.col1, range.row1) == range);
        Require(sheet.GetMergedRange(range.col2, range.row2) == range);
    }
    for (const auto& cell : sheet.NamedCells()) {
        Require(sheet.Contains(cell.col, cell.row));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TSheet sheet;
    sheet.LoadTemplateText(kKnownTemplate);
    try {
        sheet.LoadTemplateText(text, "fuzz.cll");
    } catch (const ESheetTemplateError& error) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        Require(error.Line() >= 0 && error.Line() <= lines + 2);
        Require(sheet.GetColCount() == 3 && sheet.GetCellName(1, 1) == "A0101" &&
                sheet.GetMergedRange(2, 2) == TCellRange{1, 1, 2, 2});
        return 0;
    }
    CheckAccepted(sheet);
    return 0;
}
