// osmirctl receive: merge a report package (.vqup) from a lower office into the database.
#include "cli/exchangecommand.h"
#include "datamodule/dtmsql.h"
#include "exchange/datareceive.h"

#include <utility>

namespace osmir::cli {
namespace {

// Merges a package into the database, replacing local duplicates unless told to keep them. Run
// takes its own flag out of the arguments, then leaves the rest and the confirmation to
// RunExchange, which gets the work as a callback. Two checks of the file come first, and the first
// refusal becomes the result, so ReceivePackage is reached only when both find nothing. The
// registration object hands Run to the command table when the program's static objects are
// constructed.
int Run(CommandContext& context) {
    Arguments arguments(context.args);
    // The flag is inverted here: without --keep-duplicates overwrite is true.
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
    Command{"receive",
            "FILE [--keep-duplicates] --yes",
            "merge a report package from a lower office into the database",
            Run,
            {{"FILE", "the report package (.vqup); its organisations the database lacks are "
                      "created under new codes, and its tree is printed first when it has any"},
             {"--keep-duplicates", "keep the local persons of the same name and identity card "
                                   "number and skip the package's (default: replace them)"},
             YesOption()}}};

} // namespace
} // namespace osmir::cli
