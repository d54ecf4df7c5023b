// The registration sheet's cell index.
#include "edit/cellindex.h"

#include "base/asciicase.h"
#include "edit/sheet.h"

#include <algorithm>
#include <iterator>

namespace osmir::edit {

namespace {

constexpr std::string_view kPostPrefix = "A02";
constexpr std::string_view kPostCategory = "A0222_";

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
            tabOrder_.try_emplace(name, sequence++);
            cellsByColumn_.push_back({TcellPositioin{col, row}, PlainName(name)});
            if (sheet.IsRowHidden(row)) {
                AddHiddenRows(name, row);
            }
        }
    }
    std::stable_sort(
        cellsByColumn_.begin(), cellsByColumn_.end(),
        [](const TNamedCell& a, const TNamedCell& b) { return a.position.col < b.position.col; });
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
    const int above = row - (postCategory ? 2 : 1);
    if (above >= 1) {
        hiddenRows_.push_back(above);
    }
}

} // namespace osmir::edit
