// The restore: the whole database replaced by a backup package. The clearing and the insertion
// of the package's rows are one transaction, so a package that turns out bad on the way (a
// corrupt row, a value too long, a malformed person key) leaves the current data as it was; the
// file is compacted after the commit.
#pragma once

#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"

#include <filesystem>

namespace osmir {

class TdtmSQL;

class TDataRestore {
public:
    TDataRestore() = delete;

    // The question before anything is cleared, with the package's person count.
    static TQuestion RestoreQuestion(int persons);

    static TExchangeResult RestoreBackup(TdtmSQL& dataModule, const std::filesystem::path& file,
                                         const TExchangeCallbacks& callbacks);

private:
    static TExchangeResult ReadAndApply(TdtmSQL& dataModule, const std::filesystem::path& file,
                                        const TExchangeCallbacks& callbacks);
};

} // namespace osmir
