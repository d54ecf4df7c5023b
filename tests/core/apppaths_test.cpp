// The program folder's paths and the fixed clock.
#include "base/apppaths.h"
#include "base/clock.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

// Checks that the program's files and folders are derived from one program folder, and that a
// fixed day overrides the clock until it is cleared.
TEST(AppPaths, NamesTheProgramFilesUnderTheGivenFolder) {
    const AppPaths paths("/opt/osmir");
    EXPECT_EQ(paths.DatabaseFile(), "/opt/osmir/Db/osmir.db");
    EXPECT_EQ(paths.FieldDefinitionsFile(), "/opt/osmir/Db/xxvq.xml");
    EXPECT_EQ(paths.CodeTableFile(), "/opt/osmir/Db/encode.db");
    EXPECT_EQ(paths.GridTemplateFile(), "/opt/osmir/Table/gwy.cll");
    EXPECT_EQ(paths.ImgDir(), "/opt/osmir/Img");
}

TEST(AppPaths, FromExecutableIsTheRunningExecutablesFolder) {
    EXPECT_EQ(AppPaths::FromExecutable().ProgramDir(), ExecutablePath().parent_path());
}

TEST(Clock, FixedDayReplacesTheSystemClockUntilCleared) {
    Clock::SetFixedToday(CivilDate{2024, 6, 15});
    EXPECT_EQ(Clock::Today(), (CivilDate{2024, 6, 15}));
    // The fixed day is static state, so leaving it set would reach later tests in the same
    // process.
    Clock::SetFixedToday(std::nullopt);
    // The real date moves on, so only a lower bound can be checked.
    EXPECT_GE(Clock::Today().year, 2024);
}

} // namespace
} // namespace osmir
