// The organisation packages as the editor writes and reads them, over the exchange operations
// that osmirctl runs too: the editor's set is looked after around them.
#pragma once

#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"

#include <filesystem>
#include <optional>
#include <string>

namespace osmir {
class TdtmSQL;
}

namespace osmir::org {

// Writes every organisation into the package ("机构信息生成成功！" / "机构信息生成失败！"), then
// loads the organisation on screen, when there is one, back into the working organisation set,
// which the export filled with all of them. That reload throws what LoadOrgSet throws: the
// package is written by then.
TExchangeResult ExportOrganisations(TdtmSQL& dataModule, const std::filesystem::path& file,
                                    const std::optional<std::string>& shownCode);

// Before a file is chosen the editor asks TOrgPackage::ImportRefusal. Once a file is chosen:
// refused in the same way, changing nothing; otherwise empties the editor's organisation set
// (the working document's), then
// receives the package with its question put to the callbacks. The code tables and the header
// are refreshed after a received package; the window reloads its tree.
TExchangeResult ImportOrganisations(TdtmSQL& dataModule, const std::filesystem::path& file,
                                    const TExchangeCallbacks& callbacks);

} // namespace osmir::org
