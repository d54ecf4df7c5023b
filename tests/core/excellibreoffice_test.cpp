// An exported workbook opened by another spreadsheet program: LibreOffice converts it to PDF
// without an error, and the PDF's text gives the person's name exactly, as a search or a copy
// finds it. Skipped when LibreOffice or pdftotext is not installed.
#include "base/textcodec.h"
#include "edit/excelexport.h"
#include "registrationformfixture.h"
#include "support/osmirctl.h"
#include "support/runcommand.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
namespace {

using test::RegistrationForm;

// The characters that a PDF's text holds in place of hanzi when its font maps them to the CJK
// radicals or the compatibility ideographs, so that the text cannot be searched.
std::u32string MappedAwayHanzi(const std::string& utf8) {
    std::u32string found;
    for (std::size_t position = 0; position < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, position);
        if ((c >= U'\u2E80' && c <= U'\u2FDF') || (c >= U'\uF900' && c <= U'\uFAFF')) {
            found += c;
        }
    }
    return found;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class ExcelInLibreOffice : public RegistrationForm {};

TEST_F(ExcelInLibreOffice, ConvertsTheWorkbookToAPdfThatGivesThePersonsName) {
    if (!test::HaveProgram("soffice") || !test::HaveProgram("pdftotext")) {
        GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed; "
                        "scripts/setup --test-tools installs them";
    }
    form->OpenPerson(test::PersonIds(Database()).front());
    const std::string name = form->GetCellTextByName("A0101");
    ASSERT_FALSE(name.empty());
    const test::TempDir out;
    const std::filesystem::path workbook = out / "person.xlsx";
    edit::ExportPersonWorkbook(*form, workbook);

    // A profile of its own, so that neither the user's nor a running instance is involved.
    const std::filesystem::path profile = out / "profile";
    const test::RunResult converted = test::RunShell(
        "HOME=" + test::Quoted(out.Dir()) + " timeout 180 soffice -env:UserInstallation=file://" +
        test::Quoted(profile) + " --headless --norestore --convert-to pdf --outdir " +
        test::Quoted(out.Dir()) + " " + test::Quoted(workbook) + " 2>&1");
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    EXPECT_EQ(converted.output.find("Error"), std::string::npos) << converted.output;
    const std::filesystem::path pdf = out / "person.pdf";
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf)) << converted.output;

    const test::RunResult text =
        test::RunShell("pdftotext -enc UTF-8 " + test::Quoted(pdf) + " - 2>&1");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    const std::vector<std::string> lines = Lines(text.output);
    EXPECT_NE(std::ranges::find(lines, name), lines.end()) << name << "\n" << text.output;
    EXPECT_TRUE(MappedAwayHanzi(text.output).empty()) << text.output;
}

} // namespace
} // namespace osmir
