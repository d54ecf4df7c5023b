// Where the named cells of the registration sheet are: built once from the loaded template and
// shared by the registration form and the set handlers, which find cells only through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace osmir::edit {

class TSheet;

// A cell's place on the sheet, 1-based.
struct TcellPositioin {
    int col = 0;
    int row = 0;
    friend bool operator==(const TcellPositioin&, const TcellPositioin&) = default;
};

// A named cell: its place and its name without "@".
struct TNamedCell {
    TcellPositioin position;
    std::string plainName;
};

class TCellIndex {
public:
    // Keys of NameIndex: the name without "@", its ASCII letters in upper case.
    using TNameIndex = std::unordered_map<std::string, TcellPositioin>;
    // Keys of TabOrder: the names exactly as the template writes them.
    using TTabOrder = std::unordered_map<std::string, int>;

    // Scans the sheet row by row, and within a row column by column, over every named cell.
    explicit TCellIndex(const TSheet& sheet);

    // The name with every "@" removed, as every lookup uses it.
    static std::string PlainName(std::string_view name);

    // The cell of the name; "@" and letter case do not matter; the first cell of a name
    // that occurs twice wins.
    std::optional<TcellPositioin> Find(std::string_view name) const;

    const TNameIndex& NameIndex() const { return nameIndex_; }
    // The place of every named cell in template order (0, 1, 2, ...), for Tab and Enter.
    const TTabOrder& TabOrder() const { return tabOrder_; }
    // The rows the template hides, which clearing the sheet hides again: a hidden cell's row,
    // and for a post cell (name "A02...") also the row above it, or two above for the post
    // category "A0222_n", the middle row of its block. Ascending, each row once.
    const std::vector<int>& HiddenRows() const { return hiddenRows_; }
    // Every named cell column by column, and within a column row by row: the order in which a
    // set's fields are read from the sheet, so that reading visits only the named cells.
    const std::vector<TNamedCell>& CellsByColumn() const { return cellsByColumn_; }
    // The named cells whose names carry that row number, in the same order: what a multi-row
    // set reads for one of its rows, without passing over every other cell.
    const std::vector<TNamedCell>& CellsOfRow(int rowNumber) const;
    // The row number after the name's first "_" (not its first character), when all that
    // follows it is a number.
    static std::optional<int> RowNumberOf(std::string_view name);

private:
    void AddHiddenRows(std::string_view name, int row);

    TNameIndex nameIndex_;
    TTabOrder tabOrder_;
    std::vector<int> hiddenRows_;
    std::vector<TNamedCell> cellsByColumn_;
    std::unordered_map<int, std::vector<TNamedCell>> cellsOfRow_;
};

} // namespace osmir::edit
