// Replacing every organisation and person of the database as one unit: the rows are cleared
// inside a transaction that the caller fills and commits, so that a failure on the way rolls
// back to the previous content; the file is compacted after the commit.
#pragma once

#include "sqlite/transactionscope.h"

namespace osmir {

class TdtmSQL;

class TDatabaseReplacement {
public:
    // Begins the transaction and clears the rows (the login table stays).
    explicit TDatabaseReplacement(TdtmSQL& dataModule);
    TDatabaseReplacement(const TDatabaseReplacement&) = delete;
    TDatabaseReplacement& operator=(const TDatabaseReplacement&) = delete;

    // Commits, then compacts; a failed compaction only leaves the file larger than need be.
    void Commit();

private:
    TdtmSQL& dataModule_;
    TTransactionScope transaction_;
};

} // namespace osmir
