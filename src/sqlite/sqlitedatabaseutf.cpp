// The connection the program uses.
#include "sqlite/sqlitedatabaseutf.h"

#include "sqlite/sqlitetableutf.h"

#include <utility>

namespace osmir {

std::unique_ptr<TSQLiteTable> TSQLiteDatabaseUtf::Query(const std::string& sql) {
    SQLiteStatement statement = PrepareQuery(sql);
    return std::make_unique<TSQLiteTableUtf>(*this, sql, std::move(statement));
}

} // namespace osmir
