// The common frame of the exchange commands: the package file and --yes from the command line,
// the program folder's model opened, the operation run with the console's callbacks.
#pragma once

#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/exchangeconsole.h"

#include <functional>
#include <string>
#include <vector>

namespace osmir::cli {

struct ExchangeCommandLine {
    bool takesFile = true; // one positional FILE
    bool asks = true;      // the operation asks questions: --yes answers them
};

using ExchangeRun =
    std::function<TExchangeResult(const std::string& file, ExchangeConsole& console)>;

// `arguments` may have had the command's own flags taken out already; the exit status.
int RunExchange(CommandContext& context, Arguments& arguments, ExchangeCommandLine line,
                const ExchangeRun& run);

// A command that takes no flags of its own: its words are read by `line`, then `run` does the work.
Command ExchangeCommand(std::string name, std::string usage, std::string summary,
                        std::vector<CommandOption> options, ExchangeCommandLine line,
                        ExchangeRun run);

// How --yes is explained by every command that asks.
CommandOption YesOption();

} // namespace osmir::cli
