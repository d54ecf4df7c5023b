// What the commands that select persons by organisation share.
#include "cli/organisations.h"

#include "cli/command.h"
#include "datamodule/dtmsql.h"
#include "model/opencodestru.h"
#include "sqlite/sqlitetable.h"

#include <stdexcept>

namespace osmir::cli {

// Reads the organisation options and resolves a selection to person keys. Callers take the options
// first, test their own combinations and then call RequireOrgForSubordinates, all before the model
// is started; the lookups come after that. A wrong combination is a UsageError, a code or key that
// does not exist a std::runtime_error.
OrganisationOption TakeOrganisationOption(Arguments& arguments) {
    OrganisationOption option;
    option.subordinates =
        arguments.TakeFlag("--include-sub") ? Subordinates::Included : Subordinates::Excluded;
    option.orgCode = arguments.TakeOption("--org").value_or("");
    return option;
}

void RequireOrgForSubordinates(const OrganisationOption& option) {
    if (option.subordinates == Subordinates::Included && option.orgCode.empty()) {
        throw UsageError{"--include-sub goes with --org"};
    }
}

void RequireOrganisation(const std::string& orgCode) {
    const TOpenCodeTable* orgs =
        CodeTables().GetOrgTable(OrgTableMode::MainTree, TableReload::Keep);
    // A missing table ends in the same message as an unknown code.
    if (orgs == nullptr || orgs->FindNode(orgCode) == nullptr) {
        throw std::runtime_error("no organisation has the code " + orgCode);
    }
}

std::vector<std::string> PersonOrOrganisation(TdtmSQL& dataModule, const std::string& personId,
                                              const std::string& orgCode,
                                              Subordinates subordinates) {
    // A person key takes precedence: the organisation arguments are then ignored.
    if (!personId.empty()) {
        // The key is bound as a parameter, so a quote in it stays data and cannot change the
        // statement.
        dataModule.Database().SetTextParam(":A0000", personId);
        if (dataModule.Database().Query("select A0000 from A01 where A0000 = :A0000")->Eof()) {
            throw std::runtime_error("no person has the key " + personId);
        }
        return {personId};
    }
    RequireOrganisation(orgCode);
    return OrganisationPersonIds(dataModule, orgCode, subordinates);
}

} // namespace osmir::cli
