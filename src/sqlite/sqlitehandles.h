// Owning handles for the SQLite C objects: a connection closes and a statement is finalised
// when its handle goes.
#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace osmir {

struct SQLiteConnectionCloser {
    void operator()(sqlite3* connection) const;
};

struct SQLiteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

using SQLiteConnection = std::unique_ptr<sqlite3, SQLiteConnectionCloser>;
using SQLiteStatement = std::unique_ptr<sqlite3_stmt, SQLiteStatementFinalizer>;

} // namespace osmir
