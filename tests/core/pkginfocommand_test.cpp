// osmirctl pkg-info: a package's header and its rows per set.
#include "packagefixture.h"
#include "support/osmirctl.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

// The arguments travel as one string, so a test puts quotes round a path itself before passing it.
test::RunResult PkgInfo(const std::string& arguments) {
    return test::RunOsmirctl("pkg-info " + arguments);
}

TEST(PkgInfoCommand, PrintsTheHeaderAndTheRowsPerSet) {
    const test::TempDir dir;
    const auto file = dir / "package.xml";
    // Two of the sets have a table here and the others have none.
    test::WriteBytes(
        file, test::PackageWith(
                  "<fl:file a:type=\"U\" a:orgname=\"某某局\"/><rs:data>"
                  "<rs:Table id=\"A02\"><z:row A0000=\"P1\"/><z:row A0000=\"P2\"/></rs:Table>"
                  "<rs:Table id=\"B01\"><z:row B0111=\"001\"/></rs:Table></rs:data>"));
    const auto result = PkgInfo("'" + file.string() + "' --plain");
    EXPECT_EQ(result.exitCode, 0);
    // Empty header fields and sets without a table are still printed: seven header lines, then
    // five counts. The two A0000 rows give "A02: 2 rows".
    EXPECT_EQ(result.output, "a:type: U\na:linkpsn: \na:linktel: \na:b0111: \n"
                             "a:orgname: 某某局\na:orgid: \na:b0194: \n"
                             "A01: 0 rows\nA02: 2 rows\nA06: 0 rows\nA57: 0 rows\nB01: 1 rows\n");

    // Saving the loaded package again in compressed form keeps its content, so both runs must
    // print the same text.
    TPsnStru package;
    package.LoadFromFile(file, PackageForm::Plain);
    package.SaveToFile(dir / "package.vqup", "U", PackageForm::Compressed);
    const auto packed = PkgInfo("'" + (dir / "package.vqup").string() + "'");
    EXPECT_EQ(packed.exitCode, 0);
    EXPECT_EQ(packed.output, result.output) << "compressed is the default";

    // A missing file argument and an unknown option are usage mistakes with exit code 2. The
    // unreadable file below has well-formed arguments and ends with 1.
    EXPECT_EQ(PkgInfo("").exitCode, 2);
    EXPECT_EQ(PkgInfo("'" + file.string() + "' --fast").exitCode, 2);
    // A failure is printed with its whole chain of causes.
    const std::string missing = (dir / "missing.vqup").string();
    const auto failed = PkgInfo("'" + missing + "'");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.output, "the package \"" + missing +
                                 "\" cannot be read\ncaused by: 无法打开文件 \"" + missing +
                                 "\": No such file or directory\n");
}

} // namespace
} // namespace osmir
