// osmirctl ini-dump: prints the sections and lines of a compressed INI file as UTF-8.
#include "base/fileio.h"
#include "cli/command.h"
#include "stream/edmeminifile.h"
#include "stream/lzmadecompressreader.h"

#include <ostream>

namespace osmir::cli {
namespace {

// The INI file itself takes an undecodable file for an empty one; here the user wants to know.
void CheckDecodes(const std::filesystem::path& fileName) {
    std::ifstream file = OpenForReading(fileName);
    std::string ignored;
    TLZMADeCompressReader().DecompressStreamOrThrow(file, ignored);
}

const CommandRegistration registration{
    Command{"ini-dump",
            "FILE",
            "print the sections and lines of a compressed INI file",
            [](CommandContext& context) {
                if (context.args.size() != 1) {
                    throw UsageError{"needs one file"};
                }
                const std::filesystem::path fileName = context.args[0];
                CheckDecodes(fileName);
                context.out << TEDMemIniFile(fileName, true).Text("\n");
                return 0;
            },
            {{"FILE", "a file compressed as Db/encode.db is, such as the code tables"}}}};

} // namespace
} // namespace osmir::cli
