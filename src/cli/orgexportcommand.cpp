// osmirctl org-export: write every organisation into an organisation package (.vqun).
#include "cli/exchangecommand.h"
#include "exchange/orgpackage.h"
#include "store/dtmsql.h"

namespace osmir::cli {
namespace {

int Run(CommandContext& context) {
    Arguments arguments(context.args);
    return RunExchange(context, arguments, {.takesFile = true, .asks = false},
                       [](const std::string& file, ExchangeConsole&) {
                           return TOrgPackage::Export(dtmSQL(), file);
                       });
}

const CommandRegistration registration{Command{
    "org-export", "FILE", "write every organisation into an organisation package (.vqun)", Run}};

} // namespace
} // namespace osmir::cli
