// The report export and the backup: every organisation and every person of the database, photos
// included, into a compressed package file: a report package ("U") for a higher office, or a
// backup package ("B") for a later restore.
#pragma once

#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace osmir {

class TdtmSQL;
class TPsnStru;

class TDataExport {
public:
    TDataExport() = delete;

    // The refusal of a report export while the database has no root organisation, for a
    // window to give before it asks for the file; none when the export can go ahead.
    static std::optional<TExchangeResult> ReportRefusal();
    // Refused while the database has no root organisation. Works in the import document.
    static TExchangeResult ExportReport(TdtmSQL& dataModule, const std::filesystem::path& file,
                                        const TExchangeCallbacks& callbacks);
    // Works in the working document: its organisation set holds every organisation afterwards,
    // so an editor that shows one has to load it again.
    static TExchangeResult Backup(TdtmSQL& dataModule, const std::filesystem::path& file,
                                  const TExchangeCallbacks& callbacks);

private:
    // Returns how many characters that XML cannot carry the package was written without.
    static std::size_t WritePackage(TdtmSQL& dataModule, const std::filesystem::path& file,
                                    std::string_view fileType, const TExchangeCallbacks& callbacks);
};

} // namespace osmir
