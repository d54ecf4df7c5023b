// osmirctl orgs: the organisation tree of the database as the main window's tree shows it
// (with the pseudo organisations of other serving and of retired staff), indented, with codes.
#include "cli/arguments.h"
#include "cli/codetreeprinter.h"
#include "cli/command.h"
#include "datamodule/programmodel.h"
#include "model/opencodestru.h"

#include <stdexcept>

namespace osmir::cli {
namespace {

int RunOrgs(CommandContext& context) {
    Arguments(context.args).Positionals(0, 0);
    const auto model = StartProgramModel(context.paths);
    const TOpenCodeTable* table =
        CodeTables().GetOrgTable(OrgTableMode::MainTree, TableReload::Keep);
    if (table == nullptr) {
        throw std::runtime_error("no organisation code table");
    }
    PrintCodeTree(context.out, *table);
    return 0;
}

const CommandRegistration registration{
    Command{"orgs", "", "print the organisation tree with codes, indented", RunOrgs}};

} // namespace
} // namespace osmir::cli
