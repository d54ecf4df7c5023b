// One transaction of a connection for the life of a scope.
#include "sqlite/transactionscope.h"

#include "sqlite/sqlitedatabase.h"

namespace osmir {

TTransactionScope::TTransactionScope(TSQLiteDatabase& database) : database_(database) {
    database_.StartTransaction();
}

TTransactionScope::~TTransactionScope() {
    if (!open_) {
        return;
    }
    try {
        database_.RollbackTransaction();
    } catch (...) { // the failure that got us here is reported
    }
}

void TTransactionScope::Commit() {
    database_.CommitTransaction();
    open_ = false;
}

} // namespace osmir
