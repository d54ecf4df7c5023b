// Organisation packages (".vqun", file type "N"): the organisation tree alone, written from the
// database and read into an empty one, as a higher office hands its structure down.
#pragma once

#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"

#include <filesystem>
#include <optional>
#include <string>

namespace osmir {

class TdtmSQL;

class TOrgPackage {
public:
    TOrgPackage() = delete;

    // Every organisation into the file, under the header read afresh from the database (the
    // sender's first organisation and link fields). Works in the working document: its
    // organisation set holds every organisation afterwards, so an editor that shows one has to
    // load it again.
    static TExchangeResult Export(TdtmSQL& dataModule, const std::filesystem::path& file);

    // The refusal of an import while the database holds both persons and organisations, or
    // when it cannot be read (another process holding it locked: the import's failure message,
    // SQLite's text as the cause); none when an import may go on. Checked before a file is
    // chosen, and again by Import.
    static std::optional<TExchangeResult> ImportRefusal(TdtmSQL& dataModule);
    static const TQuestion& ImportQuestion();
    // Replaces every organisation and person by the package's organisations and marks the
    // structure as received. Clearing and insertion are one transaction.
    static TExchangeResult Import(TdtmSQL& dataModule, const std::filesystem::path& file,
                                  const TExchangeCallbacks& callbacks);

private:
    static TExchangeResult ImportOrgPackage(TdtmSQL& dataModule, const std::filesystem::path& file,
                                            const TExchangeCallbacks& callbacks);
};

} // namespace osmir
