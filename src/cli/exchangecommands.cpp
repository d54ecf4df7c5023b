// osmirctl export, backup, restore, init, org-export and org-import: the package operations of
// the system area and the organisation editor, each on the program folder's database.
#include "cli/exchangecommand.h"
#include "datamodule/dtmsql.h"
#include "exchange/dataexport.h"
#include "exchange/datainit.h"
#include "exchange/datarestore.h"
#include "exchange/orgpackage.h"

namespace osmir::cli {
namespace {

// Registers six package commands at static initialisation, each a lambda around one operation. The
// lambdas run later, from RunExchange, which has started the program model by then; that is why
// dtmSQL() is called inside them and not at registration. The three constants say which words a
// command accepts.
constexpr ExchangeCommandLine kWritesFile{.takesFile = true, .asks = false};
// `asks` also decides whether --yes is accepted at all.
constexpr ExchangeCommandLine kReadsFileAndAsks{.takesFile = true, .asks = true};
constexpr ExchangeCommandLine kOnlyAsks{.takesFile = false, .asks = true};

const CommandRegistration exportRegistration{ExchangeCommand(
    "export", "FILE", "write every organisation and person into a report package (.vqup)",
    {{"FILE", "the package to write, for the higher office; an existing file is replaced"}},
    kWritesFile, [](const std::string& file, ExchangeConsole& console) {
        return TDataExport::ExportReport(dtmSQL(), file, console.Callbacks());
    })};

const CommandRegistration backupRegistration{ExchangeCommand(
    "backup", "FILE", "write every organisation and person into a backup package (.vqdb)",
    {{"FILE", "the package to write; an existing file is replaced only once all is written"}},
    kWritesFile, [](const std::string& file, ExchangeConsole& console) {
        return TDataExport::Backup(dtmSQL(), file, console.Callbacks());
    })};

// Without --yes a question is answered No and the first one is kept; if the operation then does
// not succeed, Finish prints that question and returns 1.
const CommandRegistration restoreRegistration{ExchangeCommand(
    "restore", "FILE --yes", "replace every organisation and person by a backup package",
    {{"FILE", "the backup package (.vqdb) to restore, in one transaction"}, YesOption()},
    kReadsFileAndAsks, [](const std::string& file, ExchangeConsole& console) {
        return TDataRestore::RestoreBackup(dtmSQL(), file, console.Callbacks());
    })};

// With takesFile false the file argument arrives as an empty string and is ignored here; a FILE
// given anyway is refused as one positional too many.
const CommandRegistration initRegistration{
    ExchangeCommand("init", "--yes", "remove every organisation and person; the password stays",
                    {YesOption()}, kOnlyAsks, [](const std::string&, ExchangeConsole& console) {
                        return TDataInit::Initialise(dtmSQL(), console.Callbacks());
                    })};

// This operation gets no callbacks, so it cannot ask or show progress through the console; its
// result still goes through Finish.
const CommandRegistration orgExportRegistration{ExchangeCommand(
    "org-export", "FILE", "write every organisation into an organisation package (.vqun)",
    {{"FILE", "the package to write; an existing file is replaced"}}, kWritesFile,
    [](const std::string& file, ExchangeConsole&) { return TOrgPackage::Export(dtmSQL(), file); })};

// The callbacks also hold a Compare handler, which prints the package's tree and returns false
// without --yes, or when the comparison has organisations that cannot be merged.
const CommandRegistration orgImportRegistration{ExchangeCommand(
    "org-import", "FILE --yes", "fill a database without persons with an organisation package",
    {{"FILE", "the organisation package (.vqun) to import"}, YesOption()}, kReadsFileAndAsks,
    [](const std::string& file, ExchangeConsole& console) {
        return TOrgPackage::Import(dtmSQL(), file, console.Callbacks());
    })};

} // namespace
} // namespace osmir::cli
