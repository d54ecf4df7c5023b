// osmirctl print: the forms of a person or of an organisation's persons rendered into one file
// through the page library, and the command line's mistakes refused before anything is read.
#include "cli/pagelibrary.h"
#include "pagelib/quorvel.h"
#include "support/osmirctl.h"
#include "support/runcommand.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

namespace osmir {
namespace {

using test::InsertRow;

// osmirctl loads the entry by name: its type must stay the library's.
static_assert(std::is_same_v<cli::TRenderPageToFile, decltype(&RenderPageToFile)>);

// The shell's "command -v" ends with 0 only if the tool is found. Tests that read the PDF's text
// skip themselves otherwise.
bool HavePdfToText() {
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override {
        InsertRow(db.Database(), "B01", {{"B0111", "001.001"}, {"B0121", ""}, {"B0101", "某局"}});
        AddPerson("P1", "张建国", "110101198003150012", "1");
        AddPerson("P2", "李卫东", "110101197702020034", "2");
    }

    // The A02 row ties the person to organisation 001.001. The sortId goes to that post, not to
    // the person.
    void AddPerson(const std::string& id, const std::string& name, const std::string& number,
                   const std::string& sortId) {
        InsertRow(db.Database(), "A01",
                  {{"A0000", id},
                   {"A0101", name},
                   {"A0107", "19800315"},
                   {"A0184", number},
                   {"A0192", "某局科员"},
                   {"A0163", "1"}});
        InsertRow(db.Database(), "A02",
                  {{"A0200", id + "-post"},
                   {"A0000", id},
                   {"A0201", "001.001"},
                   {"A0278", "1"},
                   {"A0295", "1"},
                   {"SORTID", sortId}});
    }

    // Runs osmirctl on the folder whose database file the fixture has filled.
    test::RunResult Run(const std::string& arguments) {
        return test::RunOsmirctlResults(arguments, folder.Dir());
    }

    // The final "-" makes pdftotext write to standard output, and UTF-8 lets the text be compared
    // with the Chinese literals here.
    static std::string PdfText(const std::filesystem::path& file) {
        return test::RunShell("pdftotext -enc UTF-8 " + test::Quoted(file) + " -").output;
    }

    // The folder must be declared first: the database file's path comes from it, and members are
    // destroyed in reverse order, so the database goes before its folder.
    test::TempProgramFolder folder;
    test::ScratchDatabase db{folder.Paths().DatabaseFile()};
};

TEST_F(PrintCommand, APersonsAppointmentFormBecomesAPdfWithTheName) {
    if (!HavePdfToText()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const std::filesystem::path pdf = folder.Dir() / "rmb.pdf";
    const test::RunResult result = Run("print appointment --person P1 --out " + test::Quoted(pdf));
    ASSERT_EQ(result.exitCode, 0);
    // On success the output is just the path of the written file and a line break.
    EXPECT_EQ(result.output, pdf.string() + "\n");
    const std::string text = PdfText(pdf);
    EXPECT_THAT(text, testing::HasSubstr("张建国"));
    // The birth date stored as 19800315 appears as year and month.
    EXPECT_THAT(text, testing::HasSubstr("1980.03"));
    EXPECT_THAT(text, testing::HasSubstr("干部任免审批表"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("李卫东")));
}

TEST_F(PrintCommand, AnOrganisationsRegistrationFormsGoIntoOneFile) {
    if (!HavePdfToText()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const std::filesystem::path pdf = folder.Dir() / "gwydjb.pdf";
    ASSERT_EQ(Run("print registration --org 001.001 --out " + test::Quoted(pdf)).exitCode, 0);
    const std::string text = PdfText(pdf);
    // Where each name first occurs in the extracted text shows whose form comes first.
    const auto first = text.find("张建国");
    const auto second = text.find("李卫东");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_THAT(text, testing::HasSubstr("110101197702020034"));

    // Persons named one by one come in the order given.
    ASSERT_EQ(Run("print registration --person P2 --person P1 --out " + test::Quoted(pdf)).exitCode,
              0);
    const std::string named = PdfText(pdf);
    // Only this name needs the check: if 李卫东 were missing, its position would be npos, the largest
    // value, and the comparison would fail by itself.
    ASSERT_NE(named.find("张建国"), std::string::npos);
    EXPECT_LT(named.find("李卫东"), named.find("张建国"));
}

TEST_F(PrintCommand, MistakesAreRefusedAsUsage) {
    // In turn: no form, an unknown form, neither person nor organisation, both at once, no output
    // file, an unknown format, and --include-sub without an organisation.
    for (const char* arguments :
         {"print", "print letter --person P1 --out x.pdf", "print registration --out x.pdf",
          "print registration --person P1 --org 001.001 --out x.pdf",
          "print registration --person P1", "print registration --person P1 --out x --format gif",
          "print registration --person P1 --include-sub --out x.pdf"}) {
        EXPECT_EQ(test::RunOsmirctl(arguments, folder.Dir()).exitCode, 2) << arguments;
    }
    // These arguments are well formed and the person is simply not found, so the exit code is 1
    // and the message names the id.
    const test::RunResult unknown =
        test::RunOsmirctl("print registration --person NOBODY --out x.pdf", folder.Dir());
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_THAT(unknown.output, testing::HasSubstr("NOBODY"));
}

} // namespace
} // namespace osmir
