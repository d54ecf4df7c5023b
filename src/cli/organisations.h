// What the commands that select persons by organisation share.
#pragma once

#include <string>

namespace osmir::cli {

// Throws std::runtime_error unless the organisation table of the main tree holds the code: an
// organisation of the database or one of the pseudo organisations of other serving ("XXX") and
// retired staff ("YYY"). Needs the program model.
void RequireOrganisation(const std::string& orgCode);

} // namespace osmir::cli
