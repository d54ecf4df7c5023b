// Version texts of files: the running program's own file carries the compiled-in version.
#include "base/apppaths.h"
#include "base/fileversion.h"
#include "support/tempprogramfolder.h"
#include "version.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace osmir {
namespace {

TEST(FileVersion, OwnExecutableHasTheProgramVersion) {
    ASSERT_NE(std::string(kProgramVersion), "");
    EXPECT_EQ(GetFileVersion(ExecutablePath()), kProgramVersion);

    const test::TempDir dir;
    std::filesystem::create_symlink(ExecutablePath(), dir / "link");
    EXPECT_EQ(GetFileVersion(dir / "link"), kProgramVersion);
}

TEST(FileVersion, OtherFilesHaveNone) {
    const test::TempDir dir;
    std::ofstream(dir / "other") << "not a program";
    EXPECT_EQ(GetFileVersion(dir / "other"), "");
    EXPECT_EQ(GetFileVersion(dir / "missing"), "");
    EXPECT_EQ(GetFileVersion(OSMIR_OSMIRCTL), ""); // another program, not the running one
}

} // namespace
} // namespace osmir
