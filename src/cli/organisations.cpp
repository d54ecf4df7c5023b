// What the commands that select persons by organisation share.
#include "cli/organisations.h"

#include "model/opencodestru.h"

#include <stdexcept>

namespace osmir::cli {

void RequireOrganisation(const std::string& orgCode) {
    const TOpenCodeTable* orgs =
        CodeTables().GetOrgTable(OrgTableMode::MainTree, TableReload::Keep);
    if (orgs == nullptr || orgs->FindNode(orgCode) == nullptr) {
        throw std::runtime_error("no organisation has the code " + orgCode);
    }
}

} // namespace osmir::cli
