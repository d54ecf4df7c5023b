// The registration sheet's cell index.
#include "edit/cellindex.h"

#include "base/asciicase.h"
#include "edit/sheet.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>

namespace osmir::edit {

namespace {

// Scans the template once and derives from it the lookups by name, the tab order, the list of
// hidden rows and the cells grouped by row number. The column-ordered list is sorted before the
// groups are filled from it, so they inherit its order. Nothing is updated afterwards: cells named
// or rows hidden later are not seen.
constexpr std::string_view kPostPrefix = "A02";
constexpr std::string_view kPostCategory = "A0222_";

// Used both for storing and for finding, so the two cannot drift apart: "@a0101" and "A0101" give
// the same key.
std::string IndexKey(std::string_view name) {
    return UpperAscii(TCellIndex::PlainName(name));
}

} // namespace

TCellIndex::TCellIndex(const TSheet& sheet) {
    int sequence = 0;
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        for (int col = 1; col <= sheet.GetColCount(); ++col) {
            const std::string name = sheet.GetCellName(col, row);
            if (name.empty()) {
                continue;
            }
            nameIndex_.try_emplace(IndexKey(name), TcellPositioin{col, row});
            // The number advances even when the exact name is already present, so duplicates leave
            // gaps but the order holds.
            tabOrder_.try_emplace(name, sequence++);
            cellsByColumn_.push_back({TcellPositioin{col, row}, PlainName(name)});
            if (sheet.IsRowHidden(row)) {
                AddHiddenRows(name, row);
            }
        }
    }
    // The scan ran row by row; a stable sort on the column alone keeps that row order within each
    // column.
    std::stable_sort(
        cellsByColumn_.begin(), cellsByColumn_.end(),
        [](const TNamedCell& a, const TNamedCell& b) { return a.position.col < b.position.col; });
    for (const TNamedCell& cell : cellsByColumn_) {
        if (const std::optional<int> rowNumber = RowNumberOf(cell.plainName)) {
            cellsOfRow_[*rowNumber].push_back(cell);
        }
    }
    std::sort(hiddenRows_.begin(), hiddenRows_.end());
    hiddenRows_.erase(std::unique(hiddenRows_.begin(), hiddenRows_.end()), hiddenRows_.end());
}

std::string TCellIndex::PlainName(std::string_view name) {
    std::string plain;
    plain.reserve(name.size());
    std::copy_if(name.begin(), name.end(), std::back_inserter(plain),
                 [](char c) { return c != '@'; });
    return plain;
}

const std::vector<TNamedCell>& TCellIndex::CellsOfRow(int rowNumber) const {
    // Static, so the returned reference stays valid for a number without cells.
    static const std::vector<TNamedCell> none;
    const auto found = cellsOfRow_.find(rowNumber);
    return found == cellsOfRow_.end() ? none : found->second;
}

std::optional<int> TCellIndex::RowNumberOf(std::string_view name) {
    const std::size_t bar = name.find('_');
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size()) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(bar + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // "A0801B_12" gives 12. Trailing characters, as in "A0801B_1x", or a number too large for int
    // give none.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

std::optional<TcellPositioin> TCellIndex::Find(std::string_view name) const {
    const auto found = nameIndex_.find(IndexKey(name));
    if (found == nameIndex_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void TCellIndex::AddHiddenRows(std::string_view name, int row) {
    hiddenRows_.push_back(row);
    if (!name.starts_with(kPostPrefix)) {
        return;
    }
    const bool postCategory = name.find(kPostCategory) != std::string_view::npos;
    // A hidden category cell in row 10 adds rows 10 and 8, another post cell there adds 10 and 9.
    const int above = row - (postCategory ? 2 : 1);
    if (above >= 1) {
        hiddenRows_.push_back(above);
    }
}

} // namespace osmir::edit
