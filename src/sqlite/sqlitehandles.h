// Owning handles for the SQLite C objects: a connection closes, a statement is finalised and an
// online backup is finished when its handle goes.
#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_backup;

namespace osmir {

struct SQLiteConnectionCloser {
    void operator()(sqlite3* connection) const;
};

struct SQLiteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

struct SQLiteBackupFinisher {
    void operator()(sqlite3_backup* backup) const;
};

using SQLiteConnection = std::unique_ptr<sqlite3, SQLiteConnectionCloser>;
using SQLiteStatement = std::unique_ptr<sqlite3_stmt, SQLiteStatementFinalizer>;
using SQLiteBackup = std::unique_ptr<sqlite3_backup, SQLiteBackupFinisher>;

} // namespace osmir
