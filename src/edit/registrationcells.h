// The fixed facts of the registration sheet's cells that the editing rules go by: which set and
// row a cell name stands for, the caption fields that follow a code cell, the codes behind the
// drop-down texts, the organisation categories whose posts are picked by name, and how many
// rows each reveal button works on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace osmir::edit {

// A code cell whose caption the form keeps in a field of its own as the cell changes.
struct TCellCompanion {
    std::string_view key;   // occurs in the cell name, the row number follows it
    std::string_view field; // set to the cell's changed text
    bool clearIfNoCode;     // the cell takes its text from the picker: without a code it is emptied
};

inline constexpr std::array<TCellCompanion, 8> kCellCompanions = {{
    {"A0801B_", "A0801A", true},
    {"A0802B_", "A0802A", true},
    {"A0827_", "A0824", true},
    {"A0215B_", "A0215A", false},
    {"A0201_", "A0201A", true},
    {"A02SORTID_", "SORTID", false},
    {"A14Z304B_", "A14Z304A", true},
    {"A0601_", "A0602", true},
}};

// The set of a cell: by its name's first three characters, "A14" standing for A14Z3; empty
// for a name of no set.
std::string_view SetCodeOfCell(std::string_view plainName);
// The field a cell shows: the name before "_" (all of it without one).
std::string_view FieldOfCell(std::string_view plainName);
// The row of a multi-row set's cell: the number after "_", 0 without one; nothing when what
// follows "_" is no number.
std::optional<int> RowOfCell(std::string_view plainName);
// Field + "_" + row.
std::string RowCellName(std::string_view field, int row);

// Whether typing into the cell is refused while it has no picked code.
bool TakesTextFromPicker(std::string_view plainName);

// The code of a text picked from a drop-down list: "1" for 是, 男, 全日制, "2" for 女, 在职,
// "0" for anything else.
std::string_view DropDownCode(std::string_view shownText);

// Organisation categories (B0131) whose post names are picked rather than typed.
bool IsPostNameCategory(std::string_view category);

// The rows a reveal button works on, ending at its own row; nothing for the other buttons.
std::optional<int> RevealGroupRows(std::string_view buttonName);

} // namespace osmir::edit
