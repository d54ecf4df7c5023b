// osmirctl ini-pack: turns a plain INI file into its compressed form (the code table file is
// built this way from its source).
#include "base/fileio.h"
#include "cli/command.h"
#include "stream/edmeminifile.h"

#include <filesystem>

namespace osmir::cli {
namespace {

const CommandRegistration registration{Command{
    "ini-pack",
    "IN.ini OUT",
    "write the plain INI file IN.ini compressed into OUT",
    [](CommandContext& context) {
        if (context.args.size() != 2) {
            throw UsageError{"needs an input and an output file"};
        }
        const std::filesystem::path input = context.args[0];
        // A missing source must fail the build, not give an empty table file.
        OpenForReading(input);
        TEDMemIniFile(input, false).SaveToFile(context.args[1], true);
        return 0;
    },
    {{"IN.ini", "a plain INI file, UTF-8 or GBK"}, {"OUT", "the compressed file to write"}}}};

} // namespace
} // namespace osmir::cli
