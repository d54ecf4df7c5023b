// The persons of an organisation as the person list lists them.
#include "datamodule/organisationpersons.h"

#include "datamodule/dtmsql.h"
#include "datamodule/personinfo.h"

#include <optional>
#include <unordered_set>

namespace osmir {

// Reduces the listing's rows to identifiers in the listing's order, each person standing where
// their first row stood.
std::vector<std::string> OrganisationPersonIds(TdtmSQL& dataModule, std::string_view orgCode,
                                               Subordinates subordinates) {
    std::vector<std::string> ids;
    // An empty code selects nobody here, whereas TdtmSQL's loads take an empty key as every row.
    if (orgCode.empty()) {
        return ids;
    }
    const std::optional<TPersonQuery> query = BuildPersonListQuery({}, orgCode, subordinates);
    if (!query) {
        return ids;
    }
    TPersonList persons;
    dataModule.QueryPersonList(*query, persons);
    std::unordered_set<std::string> seen;
    for (const TPersonInfo& person : persons) {
        // The insertion succeeds only for an identifier not yet seen: rows A, B, A give A, B.
        if (seen.insert(person.A0000).second) {
            ids.push_back(person.A0000);
        }
    }
    return ids;
}

} // namespace osmir
