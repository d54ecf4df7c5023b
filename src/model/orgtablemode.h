// The variants (modes) of the organisation code table: the same organisations, followed by the
// pseudo organisations that the variant's users need. Each mode is a table of its own, under
// "B01" followed by the mode's text.
#pragma once

#include <string_view>

namespace osmir {

enum class OrgTableMode {
    Captions,      // "": the captions of organisation fields; no pseudo organisations
    Organisations, // "1": person list, registration form, organisation editor, comparison; none
    MainTree,      // "2": the main window's tree; "XXX" other serving staff, "YYY" retired staff
    Picker,        // "3": the code picker of organisation fields; "XXX" other units
};

// The text that follows "B01" in the table's key.
constexpr std::string_view OrgTableModeText(OrgTableMode mode) {
    switch (mode) {
    case OrgTableMode::Captions:
        return "";
    case OrgTableMode::Organisations:
        return "1";
    case OrgTableMode::MainTree:
        return "2";
    case OrgTableMode::Picker:
        return "3";
    }
    return "";
}

} // namespace osmir
