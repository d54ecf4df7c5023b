// osmirctl receive: merge a report package (.vqup) from a lower office into the database.
#include "cli/exchangecommand.h"
#include "data/dtmsql.h"
#include "exchange/datareceive.h"

#include <utility>

namespace osmir::cli {
namespace {

int Run(CommandContext& context) {
    Arguments arguments(context.args);
    const bool overwrite = !arguments.TakeFlag("--keep-duplicates");
    return RunExchange(context, arguments, {.takesFile = true, .asks = true},
                       [overwrite](const std::string& file, ExchangeConsole& console) {
                           if (auto refusal = TDataReceive::CheckChosenFile(file)) {
                               return std::move(*refusal);
                           }
                           if (auto refusal = TDataReceive::CheckPath(file)) {
                               return std::move(*refusal);
                           }
                           return TDataReceive::ReceivePackage(dtmSQL(), file, overwrite,
                                                               console.Callbacks());
                       });
}

const CommandRegistration registration{
    Command{"receive", "FILE [--keep-duplicates] --yes",
            "merge a report package into the database, replacing persons of the same name and "
            "identity card number (--keep-duplicates: leaving them and skipping the package's)",
            Run}};

} // namespace
} // namespace osmir::cli
