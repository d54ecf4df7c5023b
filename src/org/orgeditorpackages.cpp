// The organisation packages of the editor.
#include "org/orgeditorpackages.h"

#include "datamodule/dtmsql.h"
#include "exchange/orgpackage.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"

#include <utility>

namespace osmir::org {

// Keeps the editor's organisation set in step with the package operations: after an export the
// organisation on screen is loaded again, and an import empties the set before the package is
// received.
TExchangeResult ExportOrganisations(TdtmSQL& dataModule, const std::filesystem::path& file,
                                    const std::optional<std::string>& shownCode) {
    TExchangeResult result = TOrgPackage::Export(dataModule, file);
    // Runs whatever the export returned, since a failed one may have touched the set too.
    if (shownCode) {
        dataModule.LoadOrgSet(*shownCode);
    }
    return result;
}

TExchangeResult ImportOrganisations(TdtmSQL& dataModule, const std::filesystem::path& file,
                                    const TExchangeCallbacks& callbacks) {
    // Must come before the set is emptied, or a refused import would cost the editor its record.
    if (auto refusal = TOrgPackage::ImportRefusal(dataModule)) {
        return std::move(*refusal);
    }
    if (TCommonStru* orgs = WorkingPsnStru().OrgSet()) {
        orgs->ClearData(DeletedRows::Discard);
    }
    return TOrgPackage::Import(dataModule, file, callbacks);
}

} // namespace osmir::org
