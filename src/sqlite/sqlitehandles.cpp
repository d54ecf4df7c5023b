// Owning handles for the SQLite C objects.
#include "sqlite/sqlitehandles.h"

#include <sqlite3.h>

namespace osmir {

void SQLiteConnectionCloser::operator()(sqlite3* connection) const {
    // close_v2 frees the connection even if a statement was left open, once that one is
    // finalised.
    sqlite3_close_v2(connection);
}

void SQLiteStatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void SQLiteBackupFinisher::operator()(sqlite3_backup* backup) const {
    // An unfinished copy is abandoned; the destination's transaction rolls back.
    sqlite3_backup_finish(backup);
}

} // namespace osmir
