// Whether the person area may enter a new person.
#include "shell/newpersonrefusal.h"

#include "model/opencodestru.h"
#include "model/opencodetable.h"
#include "model/orgtablemode.h"

namespace osmir::shell {

std::optional<std::string> NewPersonRefusal(TOpenCodeStru& codeTables) {
    const TOpenCodeTable* orgs =
        codeTables.GetOrgTable(OrgTableMode::Organisations, TableReload::Keep);
    if (orgs == nullptr || orgs->NodeCount() == 0) {
        return "请先在机构维护中建立机构！";
    }
    return std::nullopt;
}

} // namespace osmir::shell
