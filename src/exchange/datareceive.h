// The receive: a report package from a lower office merged into the database. The package's
// organisation tree is matched against the database's; organisations missing here are created
// under new codes, and the package's persons are inserted with fresh identifiers, replacing or
// skipping the persons of the same name and identity card number. Nothing is written before the
// user confirmed, and everything after that is one transaction.
#pragma once

#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"

#include <filesystem>
#include <optional>
#include <string>

namespace osmir {

class TdtmSQL;

class TDataReceive {
public:
    TDataReceive() = delete;

    // The checks of the receive dialog: the refusal of a chosen file whose extension is not
    // exactly ".vqup", and of a path that names no file; none when the file will do.
    static std::optional<TExchangeResult> CheckChosenFile(const std::filesystem::path& file);
    static std::optional<TExchangeResult> CheckPath(const std::filesystem::path& file);

    static TQuestion ReceiveQuestion(int persons);

    // `overwrite`: local persons with the name and identity card number of a package person
    // are replaced by it; otherwise that package person is left out.
    static TExchangeResult ReceivePackage(TdtmSQL& dataModule, const std::filesystem::path& file,
                                          bool overwrite, const TExchangeCallbacks& callbacks);

private:
    static TExchangeResult ReadAndMerge(TdtmSQL& dataModule, const std::filesystem::path& file,
                                        bool overwrite, const TExchangeCallbacks& callbacks);
};

} // namespace osmir
