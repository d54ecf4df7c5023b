// osmirctl as a user calls it: exit codes and what it prints.
#include "packagefixture.h"
#include "version.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunOsmirctl(const std::string& arguments) {
    const std::string command = std::string(OSMIR_OSMIRCTL) + " " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        output.append(buffer.data(), count);
    }
    const int status = ::pclose(pipe.release());
    return {WEXITSTATUS(status), output};
}

TEST(Osmirctl, VersionPrintsTheCompiledVersion) {
    const auto result = RunOsmirctl("version");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, std::string(osmir::kProgramVersion) + "\n");
}

TEST(Osmirctl, HelpListsTheCommands) {
    const auto result = RunOsmirctl("help");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("version"), std::string::npos);
    EXPECT_NE(result.output.find("--home DIR"), std::string::npos);
}

TEST(Osmirctl, UnknownCommandOrBadArgumentsFail) {
    EXPECT_EQ(RunOsmirctl("frobnicate").exitCode, 2);
    EXPECT_EQ(RunOsmirctl("version extra").exitCode, 2);
    EXPECT_EQ(RunOsmirctl("").exitCode, 2);
}

TEST(Osmirctl, PinyinPrintsOneLineOfInitialsPerText) {
    const auto result = RunOsmirctl("pinyin 张三 'Li Si' 123");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "ZS\nLISI\n\n");
    EXPECT_EQ(RunOsmirctl("pinyin").exitCode, 2);
}

TEST(Osmirctl, PkgInfoPrintsTheHeaderAndTheRowsPerSet) {
    const osmir::test::TempDir dir;
    const auto file = dir / "package.xml";
    osmir::test::WriteBytes(
        file, osmir::test::PackageWith(
                  "<fl:file a:type=\"U\" a:orgname=\"某某局\"/><rs:data>"
                  "<rs:Table id=\"A02\"><z:row A0000=\"P1\"/><z:row A0000=\"P2\"/></rs:Table>"
                  "<rs:Table id=\"B01\"><z:row B0111=\"001\"/></rs:Table></rs:data>"));
    const auto result = RunOsmirctl("pkg-info " + file.string() + " --plain");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "a:type: U\na:linkpsn: \na:linktel: \na:b0111: \n"
                             "a:orgname: 某某局\na:orgid: \na:b0194: \n"
                             "A01: 0 rows\nA02: 2 rows\nA06: 0 rows\nA57: 0 rows\nB01: 1 rows\n");

    EXPECT_EQ(RunOsmirctl("pkg-info").exitCode, 2);
    EXPECT_EQ(RunOsmirctl("pkg-info " + (dir / "missing.vqup").string()).exitCode, 1);
}

} // namespace
