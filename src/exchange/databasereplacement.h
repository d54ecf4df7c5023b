// Replacing every organisation and person of the database as one unit: the rows are cleared
// inside a transaction that the caller fills and commits, so that a failure on the way rolls
// back to the previous content; the file is compacted after the commit. A restore point of the
// database is taken before anything changes.
#pragma once

#include "exchange/restorepoints.h"
#include "sqlite/transactionscope.h"

namespace osmir {

class TdtmSQL;

class TDatabaseReplacement {
public:
    // Takes the restore point before the operation (throwing ERestorePointError, with nothing
    // changed, when it cannot be written), begins the transaction and clears the rows (the
    // login table stays).
    TDatabaseReplacement(TdtmSQL& dataModule, RestorePointOperation operation);
    TDatabaseReplacement(const TDatabaseReplacement&) = delete;
    TDatabaseReplacement& operator=(const TDatabaseReplacement&) = delete;

    // Commits, then compacts; a failed compaction only leaves the file larger than need be.
    void Commit();

private:
    TdtmSQL& dataModule_;
    TRestorePoint restorePoint_; // before the transaction: written from the unchanged database
    TTransactionScope transaction_;
};

} // namespace osmir
