// The texts of the organisation editor's typed edits, which the window copies out of its edits
// (each named "btn_" followed by its field) before it asks what to do with them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace osmir::org {

// The planned counts, in the order the editor checks them.
inline constexpr std::array<std::string_view, 12> kCountFields = {
    "B0183", "B0185", "B0188", "B0189", "B0196", "B0197",
    "B0198", "B0150", "B0151", "B0152", "B0153", "B0154"};

// The edits the user types into: the name, the short name, the unit code and the counts.
inline constexpr std::array<std::string_view, 15> kTypedFields = {
    "B0101", "B0105", "B0183", "B0185", "B0188", "B0189", "B0196", "B0197",
    "B0198", "B0150", "B0151", "B0152", "B0153", "B0154", "B0114"};

// The code fields, which their pickers write into the record itself.
inline constexpr std::array<std::string_view, 4> kCodeFields = {"B0117", "B0127", "B0131", "B0124"};

// The edit that shows a field: "btn_" and the field.
std::string EditName(std::string_view field);

class TOrgEditTexts {
public:
    // The text of a typed field's edit; throws std::invalid_argument for another field.
    const std::string& Text(std::string_view field) const;
    void SetText(std::string_view field, std::string text);

private:
    static std::size_t IndexOf(std::string_view field);

    std::array<std::string, kTypedFields.size()> texts_;
};

} // namespace osmir::org
