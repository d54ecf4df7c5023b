// The organisation editor's shortcuts, search key and tree images.
#include "org/orgeditorkeys.h"

#include <gtest/gtest.h>

namespace osmir::org {
namespace {

// Checks the editor's small decision functions, which take plain values and need neither a
// database nor a window. A key press with the received mark of the structure gives a command or
// nothing, a search text gives yes or no, and an organisation type with a flag gives an image
// index or nothing.
TEST(OrgEditorKeys, AltShortcutsAddAndDeleteOnlyWhileTheStructureIsNotReceived) {
    using C = OrgEditorCommand;
    struct Case {
        TOrgEditorKey key;
        std::string_view linkPsn;
        std::optional<C> command;
    };
    // A key is its letter, the Alt flag and a flag for other modifiers. With the mark "1" Add and
    // Delete give nothing while Export and Import still work.
    const std::vector<Case> cases = {
        {{'A', true, false}, "0", C::Add},        {{'D', true, false}, "", C::Delete},
        {{'A', true, false}, "1", std::nullopt},  {{'D', true, false}, "1", std::nullopt},
        {{'E', true, false}, "1", C::Export},     {{'I', true, false}, "1", C::Import},
        {{'Q', true, false}, "0", C::Close},      {{'M', true, false}, "0", std::nullopt},
        {{'E', false, false}, "0", std::nullopt}, {{'E', true, true}, "0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key.letter) + " alt " + std::to_string(c.key.alt) +
                     " other " + std::to_string(c.key.otherModifiers) + " linkpsn " +
                     std::string(c.linkPsn));
        EXPECT_EQ(OrgEditorShortcut(c.key, c.linkPsn), c.command);
    }
}

TEST(OrgEditorKeys, EnterSearchesOnlyForATextBesidesBlanks) {
    EXPECT_TRUE(SearchOnEnter(" 办公室 "));
    EXPECT_FALSE(SearchOnEnter("   "));
    EXPECT_FALSE(SearchOnEnter(""));
}

TEST(OrgEditorKeys, UnitsAndGroupsHaveImagesAndInternalBodiesNone) {
    EXPECT_EQ(OrgTreeImage("1", false), 0);
    // The flag moves the index by two for both types: 0 becomes 2 and 3 becomes 5.
    EXPECT_EQ(OrgTreeImage("1", true), 2);
    EXPECT_EQ(OrgTreeImage("3", false), 3);
    EXPECT_EQ(OrgTreeImage("3", true), 5);
    EXPECT_EQ(OrgTreeImage("2", false), std::nullopt);
    EXPECT_EQ(OrgTreeImage("", true), std::nullopt);
}

} // namespace
} // namespace osmir::org
