// The organisation codes of a received package.
#include "exchange/packageorgcodes.h"

#include "base/errorchain.h"
#include "datamodule/orgcode.h"
#include "exchange/packagerowcontext.h"
#include "model/commonstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"

#include <unordered_map>

namespace osmir {

// Checks organisation codes in one pass over the rows and returns the text of the first fault,
// each row being tested for its form before it is tested for repetition. FaultOfPackage wraps this
// pass for a set whose rows are not loaded yet. A set without the code field passes.
std::optional<std::string> TPackageOrgCodes::Fault(const TPsnStru& package,
                                                   const TCommonStru& orgs) {
    const TFieldInfo* key = orgs.FindField(kOrgKey);
    if (key == nullptr) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(key->Index());
    std::unordered_map<std::string, int> firstRowOf;
    for (int r = 0; r < orgs.RowCount(); ++r) {
        const std::string& code = orgs.GetRow(r).Values[index].Value;
        if (!IsSegmentCode(code)) {
            return TPackageRowContext::Owner(package, orgs, r) +
                   " refused: its code is not made of three-character segments of digits and "
                   "capital letters joined by \".\"";
        }
        // try_emplace leaves an existing entry alone, so the map keeps the first holder: with one
        // code in rows 0 and 2, row 2 is refused and row 0 named as the owner.
        const auto [first, added] = firstRowOf.try_emplace(code, r);
        if (!added) {
            return TPackageRowContext::Owner(package, orgs, r) + " refused: its code " +
                   DiagnosticQuote(code) + " is already that of " +
                   TPackageRowContext::Owner(package, orgs, first->second);
        }
    }
    return std::nullopt;
}

std::optional<std::string> TPackageOrgCodes::FaultOfPackage(TPsnStru& package) {
    TCommonStru* orgs = package.OrgSet();
    if (orgs == nullptr) {
        return std::nullopt;
    }
    orgs->LoadRows("");
    std::optional<std::string> fault = Fault(package, *orgs);
    // Whatever rows the set held are gone afterwards; the fault owns its text, so it outlives
    // them.
    orgs->ClearData(DeletedRows::Discard);
    return fault;
}

} // namespace osmir
