// The common frame of the exchange commands.
#include "cli/exchangecommand.h"
#include "datamodule/programmodel.h"

#include <utility>

namespace osmir::cli {

// Runs a package operation in a fixed order: the words are checked, the model is started, the
// console is made, and Finish turns the operation's result into the exit status. ExchangeCommand
// wraps the same path in a Command.
int RunExchange(CommandContext& context, Arguments& arguments, ExchangeCommandLine line,
                const ExchangeRun& run) {
    // When the operation does not ask, --yes is left among the words, and Positionals then refuses
    // it as an unknown option.
    const bool yes = line.asks && arguments.TakeFlag("--yes");
    const std::size_t files = line.takesFile ? 1 : 0;
    const std::vector<std::string> positionals = arguments.Positionals(files, files);
    const auto model = StartProgramModel(context.paths);
    ExchangeConsole console(context, yes);
    return console.Finish(run(line.takesFile ? positionals.front() : std::string(), console));
}

Command ExchangeCommand(std::string name, std::string usage, std::string summary,
                        std::vector<CommandOption> options, ExchangeCommandLine line,
                        ExchangeRun run) {
    // The lambda owns copies of `line` and `run`, because it is called long after this function
    // has returned.
    return Command{std::move(name), std::move(usage), std::move(summary),
                   [line, run = std::move(run)](CommandContext& context) {
                       Arguments arguments(context.args);
                       return RunExchange(context, arguments, line, run);
                   },
                   std::move(options)};
}

CommandOption YesOption() {
    return {"--yes", "answer Yes to its questions; without it the command prints the first "
                     "question and stops, changing nothing"};
}

} // namespace osmir::cli
