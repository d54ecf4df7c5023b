// The three kinds of organisation, as the editor's type radio group offers them, and what the
// editor shows for each: which panels, at which heights, and which edits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace osmir::org {

// The radio group's items in their order; B0194 is the item's index + 1.
enum class OrgType {
    LegalPersonUnit = 0, // 法人单位, B0194 "1"
    InternalBody = 1,    // 内设机构, B0194 "2"
    Group = 2,           // 机构分组, B0194 "3"
};

// The code of the first top-level organisation, the root of the tree.
inline constexpr std::string_view kRootOrgCode = "001.001";

// The radio group's item index (-1 for none) as a type; none for any index but 0, 1 and 2.
std::optional<OrgType> OrgTypeOfItem(int itemIndex);
// The item index of a type, -1 for none.
int ItemOfOrgType(std::optional<OrgType> type);
// The type a stored B0194 names: its integer value minus 1 as the item; none when that is no item.
std::optional<OrgType> OrgTypeOfValue(std::string_view b0194);
// B0194 of a type ("1", "2", "3"); empty for none.
std::string OrgTypeValue(std::optional<OrgType> type);

// A panel of the editor's stack: its height, and whether it shows and takes input.
struct TPanelLayout {
    int height;
    bool visible;
    bool enabled;

    bool operator==(const TPanelLayout&) const = default;
};

// What the window applies when a type is chosen or loaded (inside one update lock).
struct TOrgTypeLayout {
    TPanelLayout codeRow;        // pnl1: lbl18 and btn_B0114
    bool unitCodeShown;          // btn_B0114
    bool unitCodeCaptionShown;   // lbl18
    std::string unitCodeCaption; // lbl18's caption when shown
    bool shortNameAndLevelShown; // B0105 and B0127 with their labels
    bool categoryShown;          // B0131 with its label
    TPanelLayout regionRow;      // pnl3: B0117 and B0124
    TPanelLayout currentCounts;  // pnl4: the counts of the organisation itself
    TPanelLayout subOrgCounts;   // pnl5: the counts of the internal bodies below

    bool operator==(const TOrgTypeLayout&) const = default;
};

// The layout of a type; `isRoot`: the record's code is the root's, which makes a group's unit
// code mandatory (and starred).
TOrgTypeLayout OrgTypeLayout(OrgType type, bool isRoot);

// The unit code's caption (lbl18) for a type: the text the unit code refusal starts with.
std::string UnitCodeCaption(OrgType type, bool isRoot);

} // namespace osmir::org
