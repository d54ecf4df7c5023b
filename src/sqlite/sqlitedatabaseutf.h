// The connection the program uses: SQL, parameters and results in the program's in-memory text.
#pragma once

#include "sqlite/sqlitedatabase.h"

namespace osmir {

// The program keeps its text in memory as UTF-8, the encoding the database stores, so file
// names, SQL text and text parameters pass through unchanged and only Query is overridden, to
// hand out TSQLiteTableUtf. Callers name this class, so that a conversion at the database
// boundary would have a single place.
class TSQLiteDatabaseUtf : public TSQLiteDatabase {
public:
    using TSQLiteDatabase::TSQLiteDatabase;

    std::unique_ptr<TSQLiteTable> Query(const std::string& sql) override;
};

} // namespace osmir
