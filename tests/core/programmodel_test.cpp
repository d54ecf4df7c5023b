// The program model: it starts only on a program folder whose field definitions, code tables and
// database belong together, says which file is wrong otherwise, and leaves nothing behind.
#include "base/fileio.h"
#include "datamodule/programfoldererror.h"
#include "datamodule/programmodel.h"
#include "model/infoseterror.h"
#include "stream/lzmafile.h"
#include "support/osmirctl.h"
#include "support/tempprogramfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace osmir {
namespace {

using test::TempProgramFolder;
using testing::AllOf;
using testing::HasSubstr;

// Builds a code table file with content of the test's choosing. The text is first written as
// encode.ini into the same folder, because CompressFile works from file to file; the plain copy
// stays there beside the packed one.
void WriteCodeTables(const TempProgramFolder& folder, const std::string& iniText) {
    const auto plain = folder.Dir() / "encode.ini";
    WriteWholeFile(plain, iniText);
    CompressFile(plain, folder.Paths().CodeTableFile());
}

// One way to spoil a program folder. The member file holds a pointer to an AppPaths method, which
// std::function calls on the paths of the folder under test, so the expected path is worked out
// per folder. The member message is a fragment of the error text.
struct BrokenFolder {
    const char* what;
    std::function<void(const TempProgramFolder&)> breakIt;
    std::function<std::filesystem::path(const AppPaths&)> file;
    const char* message;
};

const BrokenFolder kBrokenFolders[] = {
    {"field definitions missing",
     [](const TempProgramFolder& f) { std::filesystem::remove(f.Paths().FieldDefinitionsFile()); },
     &AppPaths::FieldDefinitionsFile, "do not exist"},
    {"field definitions truncated",
     [](const TempProgramFolder& f) {
         WriteWholeFile(f.Paths().FieldDefinitionsFile(), "<package><s:Schema>");
     },
     &AppPaths::FieldDefinitionsFile, "cannot be read"},
    {"field definitions without sets",
     [](const TempProgramFolder& f) {
         WriteWholeFile(f.Paths().FieldDefinitionsFile(),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><package/>");
     },
     &AppPaths::FieldDefinitionsFile, "define no person sets"},
    {"code tables missing",
     [](const TempProgramFolder& f) { std::filesystem::remove(f.Paths().CodeTableFile()); },
     &AppPaths::CodeTableFile, "do not exist"},
    {"code tables not compressed",
     [](const TempProgramFolder& f) {
         WriteWholeFile(f.Paths().CodeTableFile(), std::string(64, '\xff'));
     },
     &AppPaths::CodeTableFile, "hold no tables"},
    {"code tables without a table a field names",
     [](const TempProgramFolder& f) { WriteCodeTables(f, "[GB3304]\n01=`汉族|1\n"); },
     &AppPaths::CodeTableFile, "lack the table \"GB2261A\" that field A0104 (性别) of set A01"},
};

TEST(ProgramModel, RefusesAFolderWhoseFilesAreMissingOrDisagreeAndNamesTheFile) {
    for (const BrokenFolder& broken : kBrokenFolders) {
        // A new folder for each case, so that the damage of one case cannot be the reason the next
        // one fails.
        const TempProgramFolder folder;
        broken.breakIt(folder);
        try {
            const auto model = StartProgramModel(folder.Paths());
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << broken.what << ": started";
        } catch (const std::exception& error) {
            // Path and reason must stand in the same text: a message that names the right file for
            // another reason does not pass.
            EXPECT_THAT(error.what(), AllOf(HasSubstr(broken.file(folder.Paths()).string()),
                                            HasSubstr(broken.message)))
                << broken.what;
            // The catch takes std::exception so that what() can be checked for whatever was
            // thrown; the casts then narrow the type to the two accepted ones.
            EXPECT_TRUE(dynamic_cast<const EProgramFolderError*>(&error) ||
                        dynamic_cast<const EInfoSetError*>(&error))
                << broken.what;
        }
        // Asked after the failed start: both accessors must throw again, which shows that tables
        // or definitions loaded before the failure were withdrawn.
        EXPECT_THROW(CodeTables(), std::logic_error) << broken.what << ": left in force";
        EXPECT_THROW(CurrentPsnStru(), std::logic_error) << broken.what << ": left in force";
    }
}

TEST(ProgramModel, EveryCommandOnABrokenFolderSaysWhichFileAndFails) {
    const TempProgramFolder folder;
    std::filesystem::remove(folder.Paths().FieldDefinitionsFile());
    for (const std::string command :
         {"backup x.vqdb", "export x.vqup", "list --org 001", "orgs", "restore x.vqdb --yes"}) {
        const auto run = test::RunOsmirctl(command, folder.Dir());
        EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
        // The quote after the file name belongs to the expected text, since the message puts the
        // path in quotes.
        EXPECT_THAT(run.output, HasSubstr("xxvq.xml\" do not exist")) << command;
    }
}

} // namespace
} // namespace osmir
