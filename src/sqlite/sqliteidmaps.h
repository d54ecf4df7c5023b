// Identifier maps kept in a private temporary database rather than in memory: a receive maps
// every row key of its package, about a dozen for each person, and held in memory the entries
// grew with the package without bound. SQLite keeps such a database in a file of its own, which
// goes when the connection closes, through a page cache of fixed size. The connection is its
// own: it takes no lock of the program's database, and the maps' entries stay, as entries in
// memory do, whatever a transaction there does.
#pragma once

#include "base/newidcreator.h"
#include "sqlite/sqlitehandles.h"

#include <memory>
#include <string>
#include <string_view>

namespace osmir {

class TSQLiteDatabase;

class TSQLiteIdMaps {
public:
    TSQLiteIdMaps();
    TSQLiteIdMaps(const TSQLiteIdMaps&) = delete;
    TSQLiteIdMaps& operator=(const TSQLiteIdMaps&) = delete;
    ~TSQLiteIdMaps();

    // The entries of one more map, under a number of its own; the database is opened when an
    // entry is first looked up or written. They must not outlive these maps.
    std::unique_ptr<TIdMapEntries> NewMap();

private:
    class TEntries;

    std::string Get(int map, std::string_view oldValue);
    void Set(int map, std::string_view oldValue, std::string_view newValue);
    void Clear(int map);
    // The statements, the database opened first when it is not yet.
    void Open();
    // Runs a statement that returns no row, reset afterwards.
    void Run(const SQLiteStatement& statement, const char* sql);

    std::unique_ptr<TSQLiteDatabase> database_;
    // After the database: finalised before it closes.
    SQLiteStatement get_;
    SQLiteStatement set_;
    SQLiteStatement clear_;
    int maps_ = 0;
};

} // namespace osmir
