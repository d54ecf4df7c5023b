// The main window's three work areas: which one is active, the state of the three banner
// pictures that choose them, and the Alt shortcuts of each area's command buttons.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace osmir::shell {

enum class WorkArea {
    Persons,       // person information: the organisation tree and the person list
    Organisations, // the organisation editor
    System,        // data exchange and the password change
};

inline constexpr std::array<WorkArea, 3> kWorkAreas = {WorkArea::Persons, WorkArea::Organisations,
                                                       WorkArea::System};

// The area's code in the pictures' hints ("xxgl", "jggl", "xtgl").
std::string_view AreaCode(WorkArea area);

// A picture's hint is the area code followed by "1" (inactive) or "2" (active); its file is the
// hint followed by ".jpg".
struct TAreaPicture {
    std::string hint;

    std::string FileName() const { return hint + ".jpg"; }
    bool IsActive() const;
};

// The hints of the three pictures and the current area code ("xxgl1" after start-up). The
// current code keeps the hint the clicked picture had, so it ends in "1" when an inactive
// picture was clicked; what matters of it is which area it names.
class TWorkAreas {
public:
    TWorkAreas();

    // The area picture's click: false, and nothing changes, when the area is already active.
    // Otherwise the area becomes the current one, its picture active, the two others inactive.
    bool Activate(WorkArea area);

    WorkArea Current() const;
    const std::string& CurrentArea() const { return currentArea_; }
    const TAreaPicture& Picture(WorkArea area) const;

private:
    std::string currentArea_;
    std::array<TAreaPicture, 3> pictures_;
};

// The command button an Alt shortcut clicks in the person area, by the button's component name;
// none for another key, in the other areas (the organisation area's keys are the organisation
// editor's), or when any modifier but Alt is held with it.
struct TShortcutKey {
    char letter;     // the key's letter, upper case
    bool alt;        // Alt held
    bool otherShift; // Shift, Ctrl or Meta held as well
};
std::optional<std::string_view> ShortcutButton(WorkArea area, TShortcutKey key);

} // namespace osmir::shell
