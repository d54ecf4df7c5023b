// The organisation code table "B01": the organisations of the database as code table nodes, in
// code order, followed by the pseudo organisations of the mode. Mode "2" adds other serving
// staff ("XXX") and retired staff ("YYY"), mode "3" other units ("XXX"); modes "" and "1" add
// nothing.
#pragma once

#include <pugixml.hpp>

#include <string_view>

namespace osmir {

class TdtmSQL;
class TOpenCodeStru;

// Writes the nodes of the mode's table below the root; a failure while reading the
// organisations keeps those read so far.
void BuildOrgCodeTable(TdtmSQL& dataModule, std::string_view mode, pugi::xml_node root);

// Makes the manager build its "B01" tables from the data module's database; the module must
// outlive the manager's use of them.
void InstallOrgCodeTable(TOpenCodeStru& codeTables, TdtmSQL& dataModule);

} // namespace osmir
