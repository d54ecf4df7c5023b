// The organisation editor's keys and tree pictures.
#include "org/orgeditorkeys.h"

#include "base/texthelpers.h"
#include "model/setcodes.h"

namespace osmir::org {

// Holds the editor's decisions on keys, searches and node images as plain functions of their
// arguments, apart from any widget. A blocked A or D gives the same empty result as an unknown
// key, so the caller cannot tell them apart. Letters are matched in upper case only.
std::optional<OrgEditorCommand> OrgEditorShortcut(TOrgEditorKey key, std::string_view linkPsn) {
    if (!key.alt || key.otherModifiers) {
        return std::nullopt;
    }
    const bool structureReceived = linkPsn == "1";
    switch (key.letter) {
    case 'A':
        return structureReceived ? std::nullopt : std::optional(OrgEditorCommand::Add);
    case 'D':
        return structureReceived ? std::nullopt : std::optional(OrgEditorCommand::Delete);
    case 'E':
        return OrgEditorCommand::Export;
    case 'I':
        return OrgEditorCommand::Import;
    case 'Q':
        return OrgEditorCommand::Close;
    default:
        return std::nullopt;
    }
}

bool SearchOnEnter(std::string_view searchText) {
    return !TrimBlanks(searchText).empty();
}

std::optional<int> OrgTreeImage(std::string_view b0194, bool selected) {
    if (b0194 == kLegalPersonUnit) {
        // Selection adds 2: 0 becomes 2, and a group's 3 becomes 5. OrgTreePictures numbers a
        // group 1 and 3, so these indexes do not fit its list.
        return selected ? 2 : 0;
    }
    if (b0194 == kOrgGroup) {
        return selected ? 5 : 3;
    }
    return std::nullopt;
}

} // namespace osmir::org
