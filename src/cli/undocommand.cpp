// osmirctl undo: a restore point put back in place of the database, the current content kept as a
// restore point first.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/exchangecommand.h"
#include "cli/exchangeconsole.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "exchange/dataundo.h"

#include <string>
#include <vector>

namespace osmir::cli {
namespace {

int RunUndo(CommandContext& context) {
    Arguments arguments(context.args);
    const bool yes = arguments.TakeFlag("--yes");
    const std::vector<std::string> names = arguments.Positionals(0, 1);
    const auto model = StartProgramModel(context.paths);
    ExchangeConsole console(context, yes);
    return console.Finish(TDataUndo::Undo(dtmSQL(), names.empty() ? std::string() : names.front(),
                                          console.Callbacks()));
}

const CommandRegistration registration{
    Command{"undo",
            "[NAME] --yes",
            "put a restore point back in place of the database; the current one is kept first",
            RunUndo,
            {{"NAME", "the restore point, as restore-points lists it; the newest without one"},
             YesOption()}}};

} // namespace
} // namespace osmir::cli
