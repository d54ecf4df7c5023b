// osmirctl as a user calls it: exit codes and what it prints.
#include "base/fileio.h"
#include "support/osmirctl.h"
#include "support/samplepayload.h"
#include "support/tempprogramfolder.h"
#include "version.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using osmir::ReadWholeFile;
using osmir::WriteWholeFile;

using osmir::test::Quoted;
using osmir::test::RunOsmirctl;

// Runs osmirctl with whole command lines and checks its exit code and output, with sample files in
// temporary folders. Exit code 0 stands for success, 1 for work that could not be done and 2 for a
// mistaken command line. RunOsmirctlResults and RunOsmirctlErrors separate what goes to standard
// output from what goes to standard error, so that a redirected result stays free of messages. The
// later tests feed one command's file to another, or to xz, to check the stored format from both
// sides.
TEST(Osmirctl, VersionPrintsTheCompiledVersion) {
    const auto result = RunOsmirctl("version");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, std::string(osmir::kProgramVersion) + "\n");
}

// The command names of the list that --help prints.
std::vector<std::string> ListedCommands(const std::string& help) {
    std::vector<std::string> names;
    // Without the heading find gives npos and substr throws, so a changed help text fails the test
    // instead of giving an empty list.
    std::istringstream lines(help.substr(help.find("commands:\n")));
    std::string line;
    // Drops the heading; the loop then ends at the first line that is not indented by two blanks.
    std::getline(lines, line);
    while (std::getline(lines, line) && line.starts_with("  ")) {
        // The name runs from column 2 to the next blank. In "  codes ..." that blank is at 7, so 7
        // - 2 = 5 characters are taken.
        names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

TEST(Osmirctl, HelpAndVersionAsCommandLineToolsHaveThem) {
    for (const std::string arguments : {"--help", "-h", "help"}) {
        // Help that was asked for is a result, so it is expected among the results and with exit
        // code 0, unlike the usage text that follows a mistake.
        const auto result = osmir::test::RunOsmirctlResults(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments;
        EXPECT_THAT(result.output, testing::HasSubstr("--home DIR")) << arguments;
        EXPECT_THAT(ListedCommands(result.output), testing::Contains("version")) << arguments;
    }
    for (const std::string arguments : {"help codes", "codes --help", "codes -h"}) {
        const auto result = osmir::test::RunOsmirctlResults(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments;
        EXPECT_THAT(result.output, testing::StartsWith("usage: osmirctl [--home DIR] codes "));
        EXPECT_THAT(result.output, testing::HasSubstr("\n  --mode 1|2|3  ")) << arguments;
    }
    const auto version = osmir::test::RunOsmirctlResults("--version");
    EXPECT_EQ(version.output, std::string(osmir::kProgramVersion) + "\n");
}

TEST(Osmirctl, EveryCommandExplainsEachOptionOfItsSynopsis) {
    const auto commands = ListedCommands(RunOsmirctl("--help").output);
    // Guards the loop below, which would pass without checking anything if the list could not be
    // read.
    ASSERT_GT(commands.size(), 15u);
    const std::regex option("--[a-z-]+");
    for (const std::string& command : commands) {
        const std::string help = osmir::test::RunOsmirctlResults("help " + command).output;
        // The first line of a command's help is its synopsis, and the rest has to explain the
        // options. Splitting them keeps an option from being found in the synopsis itself.
        const std::string synopsis = help.substr(0, help.find('\n'));
        const std::string options = help.substr(help.find('\n'));
        for (std::sregex_iterator found(synopsis.begin(), synopsis.end(), option), end;
             found != end; ++found) {
            // --home belongs to osmirctl as a whole and stands in the usage line of the commands,
            // so they need not explain it themselves.
            if (found->str() != "--home") {
                // The line break and two blanks require the option to begin a line of its own; a
                // mention in running text is not enough.
                EXPECT_THAT(options, testing::HasSubstr("\n  " + found->str())) << command;
            }
        }
    }
}

TEST(Osmirctl, MistakesOnTheCommandLineSayWhatIsWrongOnStandardError) {
    const struct {
        std::string arguments, error;
    } cases[] = {
        {"", "osmirctl: needs a command\n"},
        {"--home", "osmirctl: --home needs a folder\n"},
        {"--colour", "osmirctl: unknown option --colour\n"},
        {"frobnicate", "osmirctl: unknown command frobnicate\n"},
        {"help frobnicate", "osmirctl: unknown command frobnicate\n"},
        {"version extra", "osmirctl version: takes no arguments\n"},
        {"codes --mode", "osmirctl codes: --mode needs a value\n"},
    };
    for (const auto& c : cases) {
        const auto result = osmir::test::RunOsmirctlErrors(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments;
        // The specific error has to come first and the usage after it. For an error within a
        // command the message also names that command, as in "osmirctl codes: --mode needs a
        // value".
        EXPECT_THAT(result.output, testing::StartsWith(c.error + "usage: osmirctl "))
            << c.arguments;
        // Run a second time to see that nothing reaches standard output, where a script would take
        // it for a result.
        EXPECT_EQ(osmir::test::RunOsmirctlResults(c.arguments).output, "") << c.arguments;
    }
}

// Chinese characters give their initials, and Latin letters are kept in capitals without the
// blank: 'Li Si' becomes LISI. Digits give nothing, but their line is still printed, so output
// lines stay in step with the arguments.
TEST(Osmirctl, PinyinPrintsOneLineOfInitialsPerText) {
    const auto result = RunOsmirctl("pinyin 张三 'Li Si' 123");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "ZS\nLISI\n\n");
    EXPECT_EQ(RunOsmirctl("pinyin").exitCode, 2);
}

// The second line is written loosely on purpose: the month 1 becomes 01, the single hyphen becomes
// two, and two blanks separate the period from its text.
TEST(Osmirctl, FormatResumeLaysOutStandardInputOneLineAPeriod) {
    const osmir::test::TempDir dir;
    WriteWholeFile(dir / "resume.txt", "1990.09--1995.07 某校学习\n2000.1-2003.7 某处工作\n");
    const auto result = RunOsmirctl("format-resume < " + Quoted(dir / "resume.txt"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "1990.09--1995.07  某校学习\n2000.01--2003.07  某处工作\n");
}

// The text still arrives unchanged on standard output, so nothing is lost in a pipe, while exit
// code 1 and the message on standard error tell that it was not laid out.
TEST(Osmirctl, FormatResumePassesATextWithoutDateRangeThroughAndSaysSo) {
    const osmir::test::TempDir dir;
    WriteWholeFile(dir / "resume.txt", "1990年 某校学习\n");
    const std::string input = " < " + Quoted(dir / "resume.txt");
    const auto result = osmir::test::RunOsmirctlResults("format-resume" + input);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "1990年 某校学习\n");
    EXPECT_THAT(osmir::test::RunOsmirctlErrors("format-resume" + input).output,
                testing::HasSubstr("does not begin with a date range"));
    EXPECT_EQ(RunOsmirctl("format-resume extra" + input).exitCode, 2);
}

// Puts the lowest byte first: 300 in 4 bytes is 2C 01 00 00. Bytes beyond the given number are
// dropped, so the value must fit.
std::string LittleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

TEST(Osmirctl, PackAndUnpackRoundTrip) {
    const osmir::test::TempDir dir;
    // Random bytes hardly compress and the XML-like part does, so one file exercises both.
    std::string data = osmir::test::RandomBytes(100000) + osmir::test::XmlLikePayload(100000);
    WriteWholeFile(dir / "in", data);
    ASSERT_EQ(RunOsmirctl("pack " + Quoted(dir / "in") + " " + Quoted(dir / "in.pk")).exitCode, 0);
    // The length 5 is needed because the literal contains zero bytes; without it the string would
    // end after the first character. In the .lzma layout these bytes are the properties and the
    // dictionary size.
    EXPECT_EQ(ReadWholeFile(dir / "in.pk").substr(0, 5), std::string("\x5D\0\0\x20\0", 5));
    ASSERT_EQ(RunOsmirctl("unpack " + Quoted(dir / "in.pk") + " " + Quoted(dir / "out")).exitCode,
              0);
    EXPECT_EQ(ReadWholeFile(dir / "out"), data);
}

// Comments, carriage returns and the blanks around "=" do not survive packing, and the dump puts
// an empty line between sections. The backquote and the bar in a value are kept as they are.
TEST(Osmirctl, IniPackThenDumpShowsSectionsAsUtf8) {
    const osmir::test::TempDir dir;
    WriteWholeFile(dir / "codes.ini", "; national tables\r\n[GB2261]\r\n1 = 男\r\n2=女\r\n"
                                      "[ZB01]\r\n01=`办公室|1\r\n");
    ASSERT_EQ(RunOsmirctl("ini-pack " + Quoted(dir / "codes.ini") + " " + Quoted(dir / "encode.db"))
                  .exitCode,
              0);
    const auto dump = RunOsmirctl("ini-dump " + Quoted(dir / "encode.db"));
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.output, "[GB2261]\n1=男\n2=女\n\n[ZB01]\n01=`办公室|1\n");
}

TEST(Osmirctl, StreamCommandsReportFailures) {
    const osmir::test::TempDir dir;
    WriteWholeFile(dir / "garbage", "not a compressed stream");
    const struct {
        std::string arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"unpack " + Quoted(dir / "garbage") + " " + Quoted(dir / "out"), 1,
         "lzma: 压缩数据已损坏 ("},
        {"ini-dump " + Quoted(dir / "garbage"), 1, "lzma: 压缩数据已损坏 ("},
        {"pack " + Quoted(dir / "missing") + " " + Quoted(dir / "out"), 1, "无法打开文件"},
        {"ini-dump " + Quoted(dir / "missing"), 1, "无法打开文件"},
        {"ini-pack " + Quoted(dir / "missing") + " " + Quoted(dir / "out"), 1, "无法打开文件"},
        {"pack " + Quoted(dir / "garbage") + " " + Quoted(dir / "no" / "such" / "dir"), 1,
         "无法创建文件"},
        {"unpack " + Quoted(dir / "garbage"), 2, "usage: osmirctl unpack IN OUT"},
    };
    for (const auto& c : cases) {
        const auto result = RunOsmirctl(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        // Looks for the message anywhere in the output, because further detail may follow it, as
        // the open bracket after the lzma text shows.
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    // Several of the failing commands name this file as their output, so a failure must not leave
    // one behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

// The stream is the classic .lzma layout without its 8-byte uncompressed size.
TEST(Osmirctl, StreamsInterchangeWithXz) {
    if (!osmir::test::HaveProgram("xz")) {
        GTEST_SKIP() << "xz is not installed";
    }
    const osmir::test::TempDir dir;
    const std::string data = osmir::test::XmlLikePayload(150000);
    WriteWholeFile(dir / "data", data);

    ASSERT_EQ(RunOsmirctl("pack " + Quoted(dir / "data") + " " + Quoted(dir / "ours")).exitCode, 0);
    const std::string ours = ReadWholeFile(dir / "ours");
    // Puts in the 8-byte size that xz expects after the first 5 bytes. The size is 4 more than the
    // data because pack compresses a 4-byte length in front of it, which is also why that length
    // appears in what xz decodes.
    WriteWholeFile(dir / "ours.lzma",
                   ours.substr(0, 5) + LittleEndian(4 + data.size(), 8) + ours.substr(5));
    const auto decoded = osmir::test::RunShell("xz -dc --format=lzma " + Quoted(dir / "ours.lzma"));
    ASSERT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.output, LittleEndian(data.size(), 4) + data);

    // For the opposite direction the length has to be put in front by hand, as unpack expects it
    // inside the compressed stream.
    WriteWholeFile(dir / "framed", LittleEndian(data.size(), 4) + data);
    ASSERT_EQ(osmir::test::RunShell("xz --format=lzma -2 -c " + Quoted(dir / "framed") + " > " +
                                    Quoted(dir / "theirs.lzma"))
                  .exitCode,
              0);
    const std::string theirs = ReadWholeFile(dir / "theirs.lzma");
    // xz writes eight FF bytes for an unknown size. This is checked before they are cut out, so
    // that the cut cannot silently remove something else; the test of the length keeps substr from
    // throwing on a short file.
    ASSERT_EQ(theirs.size() > 13 ? theirs.substr(5, 8) : "", std::string(8, '\xFF'));
    // Keeps the 5 header bytes and continues at 5 + 8 = 13, which leaves the layout that unpack
    // reads.
    WriteWholeFile(dir / "theirs", theirs.substr(0, 5) + theirs.substr(13));
    ASSERT_EQ(
        RunOsmirctl("unpack " + Quoted(dir / "theirs") + " " + Quoted(dir / "unpacked")).exitCode,
        0);
    EXPECT_EQ(ReadWholeFile(dir / "unpacked"), data);
}

} // namespace
