// Rebuilding the organisation code tables.
#include "exchange/orgtablesrefresh.h"

#include "model/opencodestru.h"

namespace osmir {

void RebuildOrgTables(std::initializer_list<std::string_view> modes) {
    for (const std::string_view mode : modes) {
        CodeTables().GetTable(TOpenCodeStru::kOrgTableName, mode, TableReload::Rebuild);
    }
}

} // namespace osmir
