// What the commands that select persons by organisation share.
#pragma once

#include "cli/arguments.h"
#include "datamodule/organisationpersons.h"

#include <string>
#include <vector>

namespace osmir {
class TdtmSQL;
}

namespace osmir::cli {

// The options --org CODE and --include-sub, taken from the command line.
struct OrganisationOption {
    std::string orgCode;
    Subordinates subordinates = Subordinates::Excluded;
};
OrganisationOption TakeOrganisationOption(Arguments& arguments);
// UsageError when --include-sub came without --org.
void RequireOrgForSubordinates(const OrganisationOption& option);

// Throws std::runtime_error unless the organisation table of the main tree holds the code: an
// organisation of the database or one of the pseudo organisations of other serving ("XXX") and
// retired staff ("YYY"). Needs the program model.
void RequireOrganisation(const std::string& orgCode);

// The one person of the key (std::runtime_error when none has it), or the persons of the
// organisation as OrganisationPersonIds lists them.
std::vector<std::string> PersonOrOrganisation(TdtmSQL& dataModule, const std::string& personId,
                                              const std::string& orgCode,
                                              Subordinates subordinates);

} // namespace osmir::cli
