// The code tables that the field definitions name.
#include "model/codetableuses.h"

#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"

#include <algorithm>

namespace osmir {

namespace {

// Collects the code tables that the fields of a schema refer to, then looks for one that cannot be
// found. CodeTableUses runs AddUses over the sets and lists a table once per field naming it, so
// duplicates stay in. FirstMissingCodeTable takes that list and stops at the first gap.
void AddUses(const TCommonStru& set, std::vector<TCodeTableUse>& uses) {
    for (int i = 0; i < set.FieldCount(); ++i) {
        const TFieldInfo& field = set.GetField(i);
        std::string table = field.GetCodeTable();
        if (!table.empty()) {
            uses.push_back(
                {std::move(table), set.SetCode(), field.GetFieldName(), field.GetCaption()});
        }
    }
}

} // namespace

std::vector<TCodeTableUse> CodeTableUses(const TPsnStru& schema) {
    std::vector<TCodeTableUse> uses;
    for (int i = 0; i < schema.SetCount(); ++i) {
        AddUses(schema.GetSet(i), uses);
    }
    // A schema may have no organisation set; its uses are then simply absent.
    if (const TCommonStru* orgs = schema.OrgSet()) {
        AddUses(*orgs, uses);
    }
    return uses;
}

std::optional<TCodeTableUse> FirstMissingCodeTable(const std::vector<TCodeTableUse>& uses,
                                                   TOpenCodeStru& codeTables) {
    const auto missing = std::find_if(uses.begin(), uses.end(), [&](const TCodeTableUse& use) {
        // The name is tested first, so the organisation table is never looked up here.
        return use.Table != kOrgSet &&
               codeTables.GetTable(use.Table, "", TableReload::Keep) == nullptr;
    });
    if (missing == uses.end()) {
        return std::nullopt;
    }
    return *missing;
}

} // namespace osmir
