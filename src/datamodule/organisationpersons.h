// The persons that the person list shows for an organisation, as keys: what the commands that
// work through an organisation's persons (the data check, `osmirctl check`) go through.
#pragma once

#include "datamodule/personlistquery.h"

#include <string>
#include <string_view>
#include <vector>

namespace osmir {

class TdtmSQL;

// The keys of the persons the person list lists for the organisation code (the pseudo codes
// "XXX" and "YYY" included), in the list's order; a person listed once per highest education
// comes once, at its first row. An empty code gives nobody.
std::vector<std::string> OrganisationPersonIds(TdtmSQL& dataModule, std::string_view orgCode,
                                               Subordinates subordinates);

} // namespace osmir
