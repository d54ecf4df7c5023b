// osmirctl export: write every organisation and person into a report package (.vqup).
#include "cli/exchangecommand.h"
#include "exchange/dataexport.h"
#include "store/dtmsql.h"

namespace osmir::cli {
namespace {

int Run(CommandContext& context) {
    Arguments arguments(context.args);
    return RunExchange(context, arguments, {.takesFile = true, .asks = false},
                       [](const std::string& file, ExchangeConsole& console) {
                           return TDataExport::ExportReport(dtmSQL(), file, console.Callbacks());
                       });
}

const CommandRegistration registration{Command{
    "export", "FILE", "write every organisation and person into a report package (.vqup)", Run}};

} // namespace
} // namespace osmir::cli
