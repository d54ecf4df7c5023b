// What osmirctl says about itself: the list of its commands, the help of one command, and the
// short hint that follows a mistake on the command line.
#pragma once

#include <iosfwd>

namespace osmir::cli {

struct Command;

// The synopsis, the global options and one line per command.
void PrintCommandList(std::ostream& out);
// The command's synopsis, its summary and each of its arguments and options.
void PrintCommandHelp(std::ostream& out, const Command& command);
// The synopsis and where to read more, after a wrong command line.
void PrintUsageHint(std::ostream& err);
void PrintUsageHint(std::ostream& err, const Command& command);

} // namespace osmir::cli
