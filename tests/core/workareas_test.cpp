// The work areas' pictures and current area, and the Alt shortcuts per area.
#include "shell/workareas.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using osmir::shell::ShortcutButton;
using osmir::shell::TShortcutKey;
using osmir::shell::TWorkAreas;
using osmir::shell::WorkArea;

// Joins the hints in a fixed order, persons, organisations, system, so that one comparison also
// catches a picture that should not have changed.
std::string Hints(const TWorkAreas& areas) {
    return areas.Picture(WorkArea::Persons).hint + " " +
           areas.Picture(WorkArea::Organisations).hint + " " + areas.Picture(WorkArea::System).hint;
}

TEST(WorkAreas, StartWithEveryPictureInactiveAndThePersonAreaCurrent) {
    const TWorkAreas areas;
    EXPECT_EQ(Hints(areas), "xxgl1 jggl1 xtgl1");
    // The person area is current before any picture is lit, so these two states can differ at the
    // start.
    EXPECT_EQ(areas.CurrentArea(), "xxgl1");
    EXPECT_EQ(areas.Current(), WorkArea::Persons);
}

TEST(WorkAreas, ActivatingAnAreaLightsItsPictureAndDimsTheOthers) {
    TWorkAreas areas;
    // Activate must return true here although Persons is already current: what counts is that its
    // picture is not yet active.
    ASSERT_TRUE(areas.Activate(WorkArea::Persons));
    EXPECT_EQ(Hints(areas), "xxgl2 jggl1 xtgl1");

    ASSERT_TRUE(areas.Activate(WorkArea::System));
    EXPECT_EQ(Hints(areas), "xxgl1 jggl1 xtgl2");
    // CurrentArea keeps the name ending in 1 even while the picture shows xtgl2, so it cannot be
    // compared with the hint of the lit picture.
    EXPECT_EQ(areas.CurrentArea(), "xtgl1");
    EXPECT_EQ(areas.Current(), WorkArea::System);
    EXPECT_EQ(areas.Picture(WorkArea::System).FileName(), "xtgl2.jpg");
    EXPECT_EQ(areas.Picture(WorkArea::Persons).FileName(), "xxgl1.jpg");

    ASSERT_TRUE(areas.Activate(WorkArea::Organisations));
    EXPECT_EQ(Hints(areas), "xxgl1 jggl2 xtgl1");
    EXPECT_EQ(areas.Current(), WorkArea::Organisations);
}

TEST(WorkAreas, ClickingTheActiveAreaChangesNothing) {
    TWorkAreas areas;
    areas.Activate(WorkArea::Organisations);
    EXPECT_FALSE(areas.Activate(WorkArea::Organisations));
    EXPECT_EQ(Hints(areas), "xxgl1 jggl2 xtgl1");
    EXPECT_EQ(areas.CurrentArea(), "jggl1");
}

struct ShortcutCase {
    WorkArea area;
    TShortcutKey key;
    std::optional<std::string_view> button;
};

class Shortcuts : public testing::TestWithParam<ShortcutCase> {};

TEST_P(Shortcuts, ClickTheAreasButtonOnlyWithAltAlone) {
    const ShortcutCase& c = GetParam();
    EXPECT_EQ(ShortcutButton(c.area, c.key), c.button);
}

// Alt held and the last flag clear; the two cases with other flags are written out in the list
// below.
constexpr TShortcutKey Alt(char letter) {
    return {letter, true, false};
}

// The same Alt+A gives btn11 in the person area and nothing in the other two. The last two rows
// keep area and letter and change one flag each from Alt('A'); either change is enough to lose the
// button.
INSTANTIATE_TEST_SUITE_P(
    PerArea, Shortcuts,
    testing::Values(ShortcutCase{WorkArea::Persons, Alt('A'), "btn11"},
                    ShortcutCase{WorkArea::Persons, Alt('M'), "btn12"},
                    ShortcutCase{WorkArea::Persons, Alt('D'), "btn13"},
                    ShortcutCase{WorkArea::Persons, Alt('E'), "btn14"},
                    ShortcutCase{WorkArea::Persons, Alt('I'), std::nullopt},
                    ShortcutCase{WorkArea::Organisations, Alt('A'), std::nullopt},
                    ShortcutCase{WorkArea::System, Alt('A'), std::nullopt},
                    ShortcutCase{WorkArea::System, Alt('E'), std::nullopt},
                    ShortcutCase{WorkArea::Persons, {'A', false, false}, std::nullopt},
                    ShortcutCase{WorkArea::Persons, {'A', true, true}, std::nullopt}));

} // namespace
