// The delivered database: one table per information set of the field definitions, the login
// table with its 'admin' row, and the indexes of the program's queries.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace osmir {

class TPsnStru;
class TCommonStru;

// Creates a fresh database file from the schema of a package document. Refuses to touch an
// existing file; a failed creation leaves no file behind. A journal or write-ahead log that a
// killed writer left beside the missing file is removed, as it belongs to no database any more.
// The admin password is stored hashed.
void CreateDatabaseFromSchema(const std::filesystem::path& databaseFile, const TPsnStru& schema,
                              std::string_view adminPassword);

// The CREATE TABLE statement of one set: every declared field in schema order.
std::string CreateTableStatement(const TCommonStru& set);

} // namespace osmir
