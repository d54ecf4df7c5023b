// osmirctl backup: write every organisation and person into a backup package (.vqdb).
#include "cli/exchangecommand.h"
#include "exchange/dataexport.h"
#include "store/dtmsql.h"

namespace osmir::cli {
namespace {

int Run(CommandContext& context) {
    Arguments arguments(context.args);
    return RunExchange(context, arguments, {.takesFile = true, .asks = false},
                       [](const std::string& file, ExchangeConsole& console) {
                           return TDataExport::Backup(dtmSQL(), file, console.Callbacks());
                       });
}

const CommandRegistration registration{Command{
    "backup", "FILE", "write every organisation and person into a backup package (.vqdb)", Run}};

} // namespace
} // namespace osmir::cli
