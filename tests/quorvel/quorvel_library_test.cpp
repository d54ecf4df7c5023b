// The built libQuorvel.so as a program uses it: loaded with dlopen into a process that runs no
// Qt application, RenderPageToFile writes each format, and the files are read back — the PDF's
// text with pdftotext, its pictures with pdfimages, the images' sizes, the HTML's and the RTF's
// text.
#include "../pagelib/pagedocuments.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using osmir::pagelib::testing::FormFields;
using osmir::pagelib::testing::FormTemplate;
using osmir::pagelib::testing::PageDocument;

using RenderEntry = std::int32_t (*)(const char*, const char*, const char*, char*, std::size_t);
using ShowEntry = std::int32_t (*)(const char*);

struct LibraryCloser {
    // unique_ptr calls its deleter for a non-null handle only, so a failed dlopen leads to no
    // dlclose call.
    void operator()(void* handle) const { dlclose(handle); }
};

// Each test gets its own fixture, so the library is loaded in SetUp and its handle is closed when
// the fixture is destroyed, after TearDown. The tests go through Render, which calls the C entry,
// and then inspect the files in folder_ with Run, FileText or Qt's image reader.
class QuorvelLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol the library needs at load, so a missing dependency fails
        // here with dlerror's text and not in the middle of a render. RTLD_LOCAL keeps its symbols
        // from serving objects loaded later.
        library_.reset(dlopen(OSMIR_QUORVEL, RTLD_NOW | RTLD_LOCAL));
        ASSERT_NE(library_, nullptr) << dlerror();
        // dlsym gives an untyped address, so the compiler can't check RenderEntry and ShowEntry
        // against the library: a change to an exported signature has to be made in these aliases
        // too.
        render_ = reinterpret_cast<RenderEntry>(dlsym(library_.get(), "RenderPageToFile"));
        show_ = reinterpret_cast<ShowEntry>(dlsym(library_.get(), "ShowPageFromXml"));
        ASSERT_NE(render_, nullptr);
        ASSERT_NE(show_, nullptr);
        // The test's name keeps the folders of different tests apart. Clearing the folder first
        // matters because a run that was killed never reached TearDown, and a stale file could
        // satisfy a check.
        folder_ = fs::temp_directory_path() /
                  ("quorvel-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }

    // GoogleTest runs this even after a fatal failure in SetUp, when folder_ may still be empty;
    // an empty path names nothing to remove.
    void TearDown() override { fs::remove_all(folder_); }

    // Two persons, so that every export holds two pages.
    static std::string TwoPersons() {
        QImage photo(200, 250, QImage::Format_RGB32);
        photo.fill(QColor(40, 90, 160));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG");
        return PageDocument(2,
                            FormFields({{"黄金龙", "1980.03", "110101198003070012"},
                                        {"马高山", "1975.11", "11010119751101002X"}},
                                       jpeg.toStdString(),
                                       "1990.09--1995.07 某校学习 1995.08--2003.07 某处工作"),
                            FormTemplate());
    }

    // RenderPageToFile's result, its error text on failure.
    std::string Render(const std::string& document, const fs::path& path, const char* format) {
        // The zeroed buffer reads as an empty string if the call writes no text. The "failed: "
        // prefix below still makes that result differ from success, which is the empty string.
        std::array<char, 512> error{};
        const std::int32_t result =
            render_(document.c_str(), path.c_str(), format, error.data(), error.size());
        return result == 0 ? std::string() : "failed: " + std::string(error.data());
    }

    static std::string Run(const std::string& command) {
        std::string output;
        // pclose waits for the command to end, and its exit status is dropped. If popen fails, the
        // pointer is null, the loop is skipped and the output is empty. Only standard output is
        // captured, unless the command redirects its errors.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::array<char, 4096> chunk{};
        // fgets stops at a newline or after 4095 characters; a longer line arrives in pieces that
        // join up again in output.
        while (pipe && std::fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr) {
            output += chunk.data();
        }
        return output;
    }

    static std::string FileText(const fs::path& path) {
        // A file that can't be opened yields an empty string, not an error, so callers must tell
        // that case apart themselves.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The two entry pointers point into this library and are valid only while the handle is open.
    std::unique_ptr<void, LibraryCloser> library_;
    RenderEntry render_ = nullptr;
    ShowEntry show_ = nullptr;
    fs::path folder_;
};

TEST_F(QuorvelLibrary, ThePdfHoldsTheTextAndThePhotoOfEveryPerson) {
    const fs::path pdf = folder_ / "forms.pdf";
    ASSERT_EQ(Render(TwoPersons(), pdf, "pdf"), "");
    const std::string text = Run("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
    for (const char* expected : {"黄金龙", "1980.03", "110101198003070012", "马高山", "1975.11",
                                 "11010119751101002X", "1990.09--1995.07", "某校学习"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    }
    // grep -c prints the number of matching lines, so "1" means that the one page count line says
    // 2.
    EXPECT_EQ(Run("pdfinfo '" + pdf.string() + "' | grep -c '^Pages: *2$'"), "1\n");
    // One picture per page: the header lines and a line per picture.
    const std::string images = Run("pdfimages -list '" + pdf.string() + "' | tail -n +3 | wc -l");
    EXPECT_EQ(images, "2\n");
    // The fonts are embedded.
    EXPECT_EQ(Run("pdffonts '" + pdf.string() + "' | tail -n +3 | grep -vc ' yes '"), "0\n");
}

TEST_F(QuorvelLibrary, ImagesAreOneFilePerPageAt150Dpi) {
    for (const char* format : {"png", "jpeg", "bmp", "tiff"}) {
        const fs::path path = folder_ / (std::string("form.") + format);
        ASSERT_EQ(Render(TwoPersons(), path, format), "") << format;
        for (const char* page : {"_1.", "_2."}) {
            // The page number goes between stem and extension: form.png becomes form_1.png and
            // form_2.png.
            const fs::path file = folder_ / (std::string("form") + page + format);
            QImageReader reader(QString::fromStdString(file.string()));
            // A4 at 150 dpi: 210 mm / 25.4 * 150 is about 1240 pixels, and 297 mm / 25.4 * 150
            // about 1754. A missing or unreadable file gives an invalid size, so this also checks
            // that the page exists.
            EXPECT_EQ(reader.size(), QSize(1240, 1754)) << file;
        }
        // The requested name itself must not appear, only the numbered ones.
        EXPECT_FALSE(fs::exists(path)) << format;
    }
}

TEST_F(QuorvelLibrary, HtmlAndRtfHoldTheText) {
    const fs::path html = folder_ / "forms.html";
    ASSERT_EQ(Render(TwoPersons(), html, "html"), "");
    const std::string page = FileText(html);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // The data URI shows that the photo is embedded in the page and needs no file beside it.
    for (const char* expected :
         {"黄金龙", "110101198003070012", "马高山", "data:image/jpeg;base64,"}) {
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    }
    const fs::path rtf = folder_ / "forms.rtf";
    ASSERT_EQ(Render(TwoPersons(), rtf, "rtf"), "");
    const std::string document = FileText(rtf);
    // 黄金龙 as RTF Unicode escapes, and a new section (page) for the second person.
    EXPECT_NE(document.find("\\u-24892?\\u-28207?\\u-24679?"), std::string::npos);
    EXPECT_NE(document.find("\\sect"), std::string::npos);
    EXPECT_NE(document.find("110101198003070012"), std::string::npos);
}

// A word processor reads the HTML and the RTF export: LibreOffice converts each to plain text
// that holds every person's name and identity number, and to a PDF of two pages, each person's
// on their own. Skipped when LibreOffice is not installed.
TEST_F(QuorvelLibrary, LibreOfficeReadsTheHtmlAndTheRtf) {
    if (Run("command -v soffice").empty()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; "
                        "scripts/setup --test-tools installs it";
    }
    struct Person {
        const char* name;
        const char* identity;
    };
    // The order matters: the index of a person here is the page, counted from zero, on which the
    // person must be printed.
    constexpr std::array<Person, 2> kPersons{
        {{"黄金龙", "110101198003070012"}, {"马高山", "11010119751101002X"}}};
    for (const char* format : {"html", "rtf"}) {
        const fs::path exported = folder_ / (std::string("forms.") + format);
        ASSERT_EQ(Render(TwoPersons(), exported, format), "");
        // Both formats convert to forms.txt and forms.pdf, so each needs its own output folder, or
        // the second could pass on the first one's files.
        const fs::path converted = folder_ / format;
        // A profile of its own, so that neither the user's nor a running instance is involved.
        const auto convert = [&](const std::string& filter) {
            // The timeout ends a hung conversion after 180 seconds, and 2>&1 brings the program's
            // messages into the failure text below.
            return Run("HOME='" + folder_.string() +
                       "' timeout 180 soffice -env:UserInstallation=file://'" +
                       (folder_ / "profile").string() + "' --headless --norestore --convert-to " +
                       filter + " --outdir '" + converted.string() + "' '" + exported.string() +
                       "' 2>&1");
        };
        const std::string output = convert("txt:Text");
        const std::string text = FileText(converted / "forms.txt");
        // An empty text means that the conversion wrote no file or nothing in it; going on would
        // only bury the cause, which is in output.
        ASSERT_FALSE(text.empty()) << format << ": " << output;
        for (const Person& person : kPersons) {
            EXPECT_NE(text.find(person.name), std::string::npos) << format << ":\n" << text;
            EXPECT_NE(text.find(person.identity), std::string::npos) << format << ":\n" << text;
        }
        // The PDF the document's own kind of word processor prints.
        convert("pdf");
        const std::string pdf = (converted / "forms.pdf").string();
        EXPECT_EQ(Run("pdfinfo '" + pdf + "' | grep -c '^Pages: *2$'"), "1\n") << format;
        // pdftotext counts pages from 1, so index 0 becomes "-f 1 -l 1", which extracts that page
        // alone.
        for (std::size_t page = 0; page < kPersons.size(); ++page) {
            const std::string number = std::to_string(page + 1);
            std::string command = "pdftotext -enc UTF-8 -f ";
            command += number;
            command += " -l ";
            command += number;
            command += " '" + pdf + "' -";
            const std::string printed = Run(command);
            EXPECT_NE(printed.find(kPersons.at(page).name), std::string::npos)
                << format << " page " << number << ":\n"
                << printed;
            EXPECT_NE(printed.find(kPersons.at(page).identity), std::string::npos)
                << format << " page " << number << ":\n"
                << printed;
        }
    }
}

// A good document, a broken one and another person's are rendered before the first is repeated.
// State kept from either call in between would make the second file differ from the first.
TEST_F(QuorvelLibrary, ACallLeavesNothingBehindForTheNext) {
    const std::string document = TwoPersons();
    ASSERT_EQ(Render(document, folder_ / "first.html", "html"), "");
    ASSERT_EQ(Render("<p><data>", folder_ / "x.pdf", "pdf").empty(), false);
    ASSERT_EQ(Render(PageDocument(0, {{"xing_m", {"别人"}, {}}}, FormTemplate()),
                     folder_ / "other.html", "html"),
              "");
    ASSERT_EQ(Render(document, folder_ / "second.html", "html"), "");
    EXPECT_EQ(FileText(folder_ / "first.html"), FileText(folder_ / "second.html"));
}

TEST_F(QuorvelLibrary, FailuresAreAnsweredWithTheirReason) {
    // The expected message is 7 characters of 3 bytes in UTF-8, 21 bytes and a terminator, which
    // fits in 64.
    std::array<char, 64> error{};
    EXPECT_EQ(
        render_("<p><data/></p>", (folder_ / "x.pdf").c_str(), "pdf", error.data(), error.size()),
        1);
    EXPECT_STREQ(error.data(), "读取模板失败！");
    // The next three calls fail for different reasons: an unknown format, a folder that doesn't
    // exist, and XML that is never closed.
    EXPECT_NE(Render(TwoPersons(), folder_ / "x.doc", "doc"), "");
    EXPECT_NE(Render(TwoPersons(), folder_ / "missing" / "x.pdf", "pdf"), "");
    EXPECT_NE(Render("<p><data>", folder_ / "x.pdf", "pdf"), "");
    // The preview's entry answers a document it cannot read without showing anything.
    EXPECT_EQ(show_("<p><data/></p>"), 1);
    EXPECT_EQ(show_("<p><data>"), 1);
}

} // namespace
