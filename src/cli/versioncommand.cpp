// osmirctl version: prints the program's version.
#include "base/apppaths.h"
#include "base/fileversion.h"
#include "cli/command.h"

#include <ostream>

namespace osmir::cli {
namespace {

// Registers a command that refuses arguments and writes the version read from the running
// executable's own file, so the number comes from the binary and not from a constant here.
const CommandRegistration registration{
    Command{"version", "", "print the program's version", [](CommandContext& context) {
                if (!context.args.empty()) {
                    throw UsageError{"takes no arguments"};
                }
                context.out << GetFileVersion(ExecutablePath()) << '\n';
                return 0;
            }}};

} // namespace
} // namespace osmir::cli
