// Replacing every organisation and person of the database as one unit.
#include "exchange/databasereplacement.h"

#include "datamodule/dtmsql.h"

#include <exception>

namespace osmir {

TDatabaseReplacement::TDatabaseReplacement(TdtmSQL& dataModule, RestorePointOperation operation)
    : dataModule_(dataModule), restorePoint_(TRestorePoints::KeepBefore(dataModule, operation)),
      transaction_(dataModule.Database()) {
    dataModule_.ClearAllRows();
}

void TDatabaseReplacement::Commit() {
    transaction_.Commit();
    try {
        dataModule_.Compact();
    } catch (const std::exception&) { // a failed compaction only leaves the file larger
    }
}

} // namespace osmir
