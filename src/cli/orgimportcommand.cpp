// osmirctl org-import: replace every organisation and person by an organisation package.
#include "cli/exchangecommand.h"
#include "exchange/orgpackage.h"
#include "store/dtmsql.h"

namespace osmir::cli {
namespace {

int Run(CommandContext& context) {
    Arguments arguments(context.args);
    return RunExchange(context, arguments, {.takesFile = true, .asks = true},
                       [](const std::string& file, ExchangeConsole& console) {
                           return TOrgPackage::Import(dtmSQL(), file, console.Callbacks());
                       });
}

const CommandRegistration registration{
    Command{"org-import", "FILE --yes",
            "replace every organisation and person by an organisation package", Run}};

} // namespace
} // namespace osmir::cli
