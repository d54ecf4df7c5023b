/*
 * Keeps the main window's area selection as short text hints and looks up the buttons for Alt
 * shortcuts. Activate tests the clicked picture's hint, stores it as the current area, then
 * rewrites the hints so that one ends in "2". Current works backwards from the stored text to the
 * area. The shortcut lookup shares no state with this; its caller passes the area in.
 */
#include "shell/workareas.h"

#include <algorithm>
#include <cstddef>

namespace osmir::shell {
namespace {

// The enumerators' order is also the order of pictures_.
std::size_t IndexOf(WorkArea area) {
    return static_cast<std::size_t>(area);
}

std::string InactiveHint(WorkArea area) {
    return std::string(AreaCode(area)) + "1";
}

struct TAreaShortcut {
    WorkArea area;
    char letter;
    std::string_view button;
};

// The organisation area's keys are the organisation editor's own (org/orgeditorkeys.h).
constexpr std::array<TAreaShortcut, 4> kShortcuts = {{
    {WorkArea::Persons, 'A', "btn11"},
    {WorkArea::Persons, 'D', "btn13"},
    {WorkArea::Persons, 'E', "btn14"},
    {WorkArea::Persons, 'M', "btn12"},
}};

} // namespace

std::string_view AreaCode(WorkArea area) {
    switch (area) {
    case WorkArea::Persons:
        return "xxgl";
    case WorkArea::Organisations:
        return "jggl";
    case WorkArea::System:
        return "xtgl";
    }
    return "";
}

bool TAreaPicture::IsActive() const {
    return !hint.empty() && hint.back() == '2';
}

// All pictures start inactive although Current() already gives Persons, so a first
// Activate(Persons) still returns true.
TWorkAreas::TWorkAreas()
    : currentArea_(InactiveHint(WorkArea::Persons)), pictures_{
                                                         {{InactiveHint(WorkArea::Persons)},
                                                          {InactiveHint(WorkArea::Organisations)},
                                                          {InactiveHint(WorkArea::System)}}} {}

bool TWorkAreas::Activate(WorkArea area) {
    TAreaPicture& clicked = pictures_[IndexOf(area)];
    if (clicked.IsActive()) {
        return false;
    }
    // Copied before the loop overwrites it: clicking "jggl1" stores "jggl1", while the picture
    // ends as "jggl2".
    currentArea_ = clicked.hint;
    for (const WorkArea other : kWorkAreas) {
        pictures_[IndexOf(other)].hint = InactiveHint(other);
    }
    // Must follow the loop, which resets the clicked picture as well.
    clicked.hint = std::string(AreaCode(area)) + "2";
    return true;
}

// Searches for the code inside the text, so the trailing digit does not matter; text naming no
// area falls back to Persons.
WorkArea TWorkAreas::Current() const {
    const auto* const named =
        std::find_if(kWorkAreas.begin(), kWorkAreas.end(), [&](WorkArea area) {
            return currentArea_.find(AreaCode(area)) != std::string::npos;
        });
    return named == kWorkAreas.end() ? WorkArea::Persons : *named;
}

const TAreaPicture& TWorkAreas::Picture(WorkArea area) const {
    return pictures_[IndexOf(area)];
}

std::optional<std::string_view> ShortcutButton(WorkArea area, TShortcutKey key) {
    if (!key.alt || key.otherShift) {
        return std::nullopt;
    }
    const auto* const shortcut =
        std::find_if(kShortcuts.begin(), kShortcuts.end(),
                     [&](const auto& s) { return s.area == area && s.letter == key.letter; });
    if (shortcut == kShortcuts.end()) {
        return std::nullopt;
    }
    return shortcut->button;
}

} // namespace osmir::shell
