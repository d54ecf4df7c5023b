// What the code picker decides apart from its widgets: which table and page it shows, what the
// quick search finds for the typed text, whether a node may be picked, and what a pick writes
// into the field.
#pragma once

#include "model/datatype.h"
#include "model/mathspace.h"

#include <string>
#include <string_view>

namespace osmir {

class TFieldInfo;
class TNodeInfos;
class TOpenCode;

// The mode the picker asks a table in: the organisations end with the pseudo node "XXX" (other
// units) in their picker mode; every other table has the empty mode.
std::string_view PickerTableMode(std::string_view tableName);

// The two pages of the picker: the table as a tree, and the results of the quick search.
enum class PickerPage {
    Tree,
    Matches,
};

// The results page while the typed text holds more than blanks and control characters.
PickerPage PageForTypedText(std::string_view typed);

// The nodes that can be chosen whose caption or pinyin initials contain the typed text, letter
// case ignored, in load order; all of them for an empty text.
TCodeMatches QuickSearch(TOpenCode& table, std::string_view typed);

// Why a node cannot be picked; None when it can.
enum class PickRefusal {
    None,
    NoResultSelected, // the results page, no result selected
    NoNodeSelected,   // the tree page, no node selected
    NotChoosable,     // a grouping node, whose CanChoose is "0"
};

// The grouping nodes ("0") are the only ones that cannot be picked.
bool CanPickNode(const TNodeInfos& node);
// What OK on the page says to the node it would pick (none: nothing selected).
PickRefusal CheckPick(PickerPage page, const TNodeInfos* node);
// The notice a refusal shows; empty for None.
std::string_view PickRefusalMessage(PickRefusal refusal);

// The outcome of the picker: the node's code and caption, both empty when the user cleared.
struct TCodePick {
    std::string Code;
    std::string Caption;
};

// A code field takes the code, any other field the caption; then the field's control shows it.
void StorePick(TFieldInfo& field, const TCodePick& pick);

} // namespace osmir
