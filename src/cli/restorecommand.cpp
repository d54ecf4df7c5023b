// osmirctl restore: replace every organisation and person by a backup package.
#include "cli/exchangecommand.h"
#include "exchange/datarestore.h"
#include "store/dtmsql.h"

namespace osmir::cli {
namespace {

int Run(CommandContext& context) {
    Arguments arguments(context.args);
    return RunExchange(context, arguments, {.takesFile = true, .asks = true},
                       [](const std::string& file, ExchangeConsole& console) {
                           return TDataRestore::RestoreBackup(dtmSQL(), file, console.Callbacks());
                       });
}

const CommandRegistration registration{Command{
    "restore", "FILE --yes", "replace every organisation and person by a backup package", Run}};

} // namespace
} // namespace osmir::cli
