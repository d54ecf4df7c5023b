// The code picker's decisions.
#include "model/codesearch.h"

#include "base/asciicase.h"
#include "model/fieldinfo.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/opencodestru.h"
#include "model/orgtablemode.h"

#include <algorithm>

namespace osmir {

// Takes a pick from typed text to field value without touching a widget. PageForTypedText chooses
// the page, QuickSearch fills the results, CheckPick judges the selected node and StorePick writes
// the outcome. No state is kept between these calls, and StorePick checks nothing itself, so
// CheckPick has to come first.
std::string_view PickerTableMode(std::string_view tableName) {
    return tableName == TOpenCodeStru::kOrgTableName ? OrgTableModeText(OrgTableMode::Picker)
                                                     : std::string_view();
}

PickerPage PageForTypedText(std::string_view typed) {
    // Blanks and control characters count as nothing typed; UTF-8 bytes of characters are above.
    const bool onlyBlanks = std::all_of(typed.begin(), typed.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xE8 is negative and would pass for a blank
        // without the cast.
        return static_cast<unsigned char>(c) <= static_cast<unsigned char>(' ');
    });
    // An empty text gives the tree too, since all_of holds for an empty range.
    return onlyBlanks ? PickerPage::Tree : PickerPage::Matches;
}

TCodeMatches QuickSearch(TOpenCode& table, std::string_view typed) {
    TCodeMatches results;
    table.Search(UpperAscii(typed), results);
    return results;
}

bool CanPickNode(const TNodeInfos& node) {
    // Every value but "0" can be picked, an empty one included.
    return node.GetCanChoose() != "0";
}

PickRefusal CheckPick(PickerPage page, const TNodeInfos* node) {
    if (node == nullptr) {
        return page == PickerPage::Matches ? PickRefusal::NoResultSelected
                                           : PickRefusal::NoNodeSelected;
    }
    return CanPickNode(*node) ? PickRefusal::None : PickRefusal::NotChoosable;
}

std::string_view PickRefusalMessage(PickRefusal refusal) {
    switch (refusal) {
    case PickRefusal::None:
        return {};
    case PickRefusal::NoResultSelected:
        return "请选择一个代码！";
    case PickRefusal::NoNodeSelected:
        return "请选择一个节点！";
    case PickRefusal::NotChoosable:
        return "当前节点不能选择！";
    }
    return {};
}

void StorePick(TFieldInfo& field, const TCodePick& pick) {
    field.SetValue(field.GetDataType() == TDataType::atcod ? pick.Code : pick.Caption);
    // Has to follow SetValue, or the control would show the previous value.
    field.ShowInControl();
}

} // namespace osmir
