// Code tables for tests, written from the lines of the code table file's format.
#pragma once

#include "model/codetableline.h"
#include "model/opencode.h"

#include <initializer_list>
#include <string_view>

namespace osmir::test {

// One node per line ("Code=SupCode`Caption|CanChoose"), in order; then the table is rebuilt.
template <typename Lines> void FillCodeTable(TOpenCode& table, const Lines& lines) {
    for (const auto& line : lines) {
        AppendCodeTableNode(table.Root(), ParseCodeTableLine(std::string_view(line)));
    }
    table.Rebuild();
}

inline void FillCodeTable(TOpenCode& table, std::initializer_list<std::string_view> lines) {
    FillCodeTable<std::initializer_list<std::string_view>>(table, lines);
}

} // namespace osmir::test
