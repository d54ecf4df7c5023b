// The organisation editor's keys and tree pictures: the Alt shortcuts of its commands, the Enter
// of the search box, and the image of each node by its type.
#pragma once

#include <optional>
#include <string_view>

namespace osmir::org {

enum class OrgEditorCommand {
    Add,    // btnOrgAdd
    Delete, // btnOrgDel
    Export, // btnExport
    Import, // btnImport
    Close,  // closes the editor
};

struct TOrgEditorKey {
    char letter;         // the key's letter, upper case
    bool alt;            // Alt held
    bool otherModifiers; // Shift, Ctrl or Meta held as well
};

// The command of an Alt shortcut: A adds and D deletes, both only while the organisation
// structure is not a received one (the package header's link person, a:linkpsn, is not "1");
// E exports, I imports, Q closes. None for anything else.
std::optional<OrgEditorCommand> OrgEditorShortcut(TOrgEditorKey key, std::string_view linkPsn);

// Enter in the search box starts a search when the trimmed text is not empty.
bool SearchOnEnter(std::string_view searchText);

// The image of a tree node by its B0194: a legal-person unit 0 (2 selected), a group 3
// (5 selected), anything else none.
std::optional<int> OrgTreeImage(std::string_view b0194, bool selected);

} // namespace osmir::org
