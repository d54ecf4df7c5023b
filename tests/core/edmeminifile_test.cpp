// The in-memory INI file: parsing rules, the section operations, writing back in both forms,
// and files in the older GBK encoding.
#include "base/fileio.h"
#include "base/textcodec.h"
#include "stream/edmeminifile.h"
#include "stream/lzmacompresswriter.h"
#include "support/tempprogramfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace osmir {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

// The bytes go into the archive exactly as passed, so a caller can hand over text already
// converted to GBK and get a compressed file in that encoding.
void WriteCompressed(const std::filesystem::path& path, std::string_view text) {
    std::ostringstream out;
    TLZMACompressWriter(2).CompressStreamOrThrow(text, out);
    WriteWholeFile(path, out.str());
}

class EDMemIniFileTest : public ::testing::Test {
protected:
    std::filesystem::path File(const char* name) const { return dir_ / name; }

    test::TempDir dir_;
};

TEST_F(EDMemIniFileTest, ParsesSectionsLinesAndComments) {
    // The text mixes the three line endings: CRLF, a bare LF, and a bare CR after the first
    // header. The last line has no ending at all and must still be read as an entry.
    const std::string text = "; comment before everything\r\n"
                             "orphan=before the first section\n"
                             "[ GB2261A ]\r"
                             "  01 = 男 \r\n"
                             "02=女\n"
                             "   ; indented comment\n"
                             "\t \r\n"
                             "  a line without equals  \n"
                             "[Other]\n"
                             "a = 1 = 2\n"
                             "[gb2261a]\n"
                             "01=duplicate section";
    WriteWholeFile(File("a.ini"), text);
    const TEDMemIniFile ini(File("a.ini"), false);

    EXPECT_THAT(ini.ReadSections(), ElementsAre("GB2261A", "Other", "gb2261a"));
    // Section lookup ignores case and stops at the first match, so the lines come from "[ GB2261A
    // ]" and not from the later "[gb2261a]". Blanks around the key and the value are dropped ("
    // 01 = 男 " becomes "01=男"), and blank and comment lines leave no entry.
    EXPECT_THAT(ini.ReadSectionValues("gb2261A"),
                ElementsAre("01=男", "02=女", "a line without equals"));
    // A line without an equals sign still takes a place in the list, with an empty name.
    EXPECT_THAT(ini.ReadSection("GB2261A"), ElementsAre("01", "02", ""));
    EXPECT_THAT(ini.ReadSectionValues("missing"), IsEmpty());
    EXPECT_THAT(ini.ReadSection("missing"), IsEmpty());

    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } reads[] = {
        {"gb2261a", "01", "男"},      {"GB2261A", "02", "女"},
        {"GB2261A", "03", "default"}, {"missing", "01", "default"},
        {"other", "A", "1 = 2"},      {"GB2261A", "a line without equals", "default"},
        {"GB2261A", "", "default"},   {"GB2261A", "orphan", "default"},
    };
    // A value starts after the first equals sign, so "a = 1 = 2" reads as "1 = 2". The line
    // without equals cannot be reached by its own text nor by an empty key; both give the default,
    // as does "orphan", which stands before any section.
    for (const auto& r : reads) {
        EXPECT_EQ(ini.ReadString(r.section, r.key, "default"), r.expected)
            << r.section << "/" << r.key;
    }
}

TEST_F(EDMemIniFileTest, MissingFileIsEmpty) {
    // A file that does not exist reads as one without sections in either form, and the constructor
    // does not throw.
    for (const bool compressed : {false, true}) {
        const TEDMemIniFile ini(File("missing.db"), compressed);
        EXPECT_THAT(ini.ReadSections(), IsEmpty());
        EXPECT_EQ(ini.ReadString("GB2261", "1", "none"), "none");
    }
    EXPECT_THAT(TEDMemIniFile("", true).ReadSections(), IsEmpty());
}

TEST_F(EDMemIniFileTest, UndecodableCompressedFileIsEmpty) {
    // Plain INI text read with the compressed flag set cannot be unpacked. The result is an empty
    // file object rather than an exception or the plain text taken as it is.
    WriteWholeFile(File("broken.db"), "[GB2261]\r\n1=not compressed\r\n");
    EXPECT_THAT(TEDMemIniFile(File("broken.db"), true).ReadSections(), IsEmpty());
}

TEST_F(EDMemIniFileTest, ChangesSurviveUpdateFileInBothForms) {
    for (const bool compressed : {false, true}) {
        const auto path = File(compressed ? "changes.db" : "changes.ini");
        {
            // The writing object lives in a scope of its own, so what is checked afterwards comes
            // from the file that UpdateFile wrote and not from memory.
            TEDMemIniFile ini(path, compressed);
            ini.WriteString("S", "key", "v1");
            ini.WriteString("S", "other", "x");
            // The section keeps the spelling it was created with, while the key takes the new one.
            // The entry stays in its place, so the result is "KEY=v2" before "other=x".
            ini.WriteString("s", "KEY", "v2"); // same section, same key
            ini.WriteString("T", "gone", "1");
            ini.WriteString("T", "stays", "中文");
            ini.DeleteKey("t", "GONE");
            ini.WriteString("U", "u", "1");
            // Erasing takes the header away together with the lines, so no empty "[U]" is written.
            ini.EraseSection("u");
            ini.UpdateFile();
        }
        const TEDMemIniFile reread(path, compressed);
        EXPECT_THAT(reread.ReadSections(), ElementsAre("S", "T"));
        EXPECT_THAT(reread.ReadSectionValues("S"), ElementsAre("KEY=v2", "other=x"));
        EXPECT_THAT(reread.ReadSectionValues("T"), ElementsAre("stays=中文"));
        // Sections are joined by one blank line, with none after the last.
        EXPECT_EQ(reread.Text(), "[S]\r\nKEY=v2\r\nother=x\r\n\r\n[T]\r\nstays=中文\r\n");
    }
    // The plain form can be compared byte for byte: UTF-8 without a byte order mark.
    EXPECT_EQ(ReadWholeFile(File("changes.ini")),
              "[S]\r\nKEY=v2\r\nother=x\r\n\r\n[T]\r\nstays=中文\r\n");
}

TEST_F(EDMemIniFileTest, DuplicateSectionsAreKeptWhenWritten) {
    WriteWholeFile(File("dup.ini"), "[A]\n1=x\n[a]\n2=y\n");
    // The object was read from a plain file and is saved to another path in the compressed form;
    // the form is chosen for each save, not fixed by the reading.
    TEDMemIniFile(File("dup.ini"), false).SaveToFile(File("dup.db"), true);
    const TEDMemIniFile reread(File("dup.db"), true);
    EXPECT_THAT(reread.ReadSections(), ElementsAre("A", "a"));
    // Although lookups treat "A" and "a" as one name, both sections are written with their own
    // lines. The argument replaces the CRLF line ending.
    EXPECT_EQ(reread.Text("\n"), "[A]\n1=x\n\n[a]\n2=y\n");
}

TEST_F(EDMemIniFileTest, ReadsGbkAndUtf8WithByteOrderMark) {
    const std::string text = "[GB2261]\r\n1=男性\r\n2=女性\r\n";
    WriteWholeFile(File("gbk.ini"), Utf8ToGbk(text));
    WriteCompressed(File("gbk.db"), Utf8ToGbk(text));
    // A mark left in the text would stand before the "[" and keep the first header from being
    // recognised.
    WriteWholeFile(File("bom.ini"), "\xEF\xBB\xBF" + text);
    const struct {
        const char* name;
        bool compressed;
    } files[] = {{"gbk.ini", false}, {"gbk.db", true}, {"bom.ini", false}};
    for (const auto& f : files) {
        const TEDMemIniFile ini(File(f.name), f.compressed);
        EXPECT_THAT(ini.ReadSections(), ElementsAre("GB2261")) << f.name;
        EXPECT_EQ(ini.ReadString("GB2261", "1", ""), "男性") << f.name;
    }
}

TEST_F(EDMemIniFileTest, StreamsReadAsFilesDoButHaveNoFileToUpdate) {
    const std::string text = "[GB2261]\r\n1=男性\r\n";
    std::ostringstream packed;
    TLZMACompressWriter(2).CompressStreamOrThrow(text, packed);
    const struct {
        std::string bytes;
        bool compressed;
        std::size_t sections;
    } cases[] = {{text, false, 1},
                 {Utf8ToGbk(text), false, 1},
                 {packed.str(), true, 1},
                 {text, true, 0}}; // not compressed: no text
    // The last case hands plain text to the compressed reader and expects no sections, so the
    // lookup returns its empty default.
    for (const auto& c : cases) {
        std::istringstream source(c.bytes);
        TEDMemIniFile ini(source, c.compressed);
        EXPECT_EQ(ini.ReadSections().size(), c.sections);
        EXPECT_EQ(ini.ReadString("GB2261", "1", ""), c.sections == 0 ? "" : "男性");
        // An object built from a stream has no path to write to, so the update must fail loudly,
        // even when nothing was read.
        EXPECT_THROW(ini.UpdateFile(), EFileError);
    }
}

} // namespace
} // namespace osmir
