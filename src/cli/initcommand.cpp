// osmirctl init: remove every organisation and person from the database; the login stays.
#include "cli/exchangecommand.h"
#include "exchange/datainit.h"
#include "store/dtmsql.h"

namespace osmir::cli {
namespace {

int Run(CommandContext& context) {
    Arguments arguments(context.args);
    return RunExchange(context, arguments, {.takesFile = false, .asks = true},
                       [](const std::string&, ExchangeConsole& console) {
                           return TDataInit::Initialise(dtmSQL(), console.Callbacks());
                       });
}

const CommandRegistration registration{
    Command{"init", "--yes", "remove every organisation and person; the password stays", Run}};

} // namespace
} // namespace osmir::cli
