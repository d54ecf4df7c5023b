// The statement that inserts one row of an information set into its table: every field of the
// set, named as the local field definitions spell it, each value a bound parameter.
#pragma once

#include "datamodule/declaredschema.h"

#include <functional>
#include <string>
#include <vector>

namespace osmir {

class TCommonStru;
class TSQLiteDatabase;
class TValueStru;

class TSetInsertStatement {
public:
    // Gives the value to store for a field (named as declared) from the row's value.
    using TValueMap = std::function<std::string(const std::string& fieldName, std::string value)>;

    // Throws ESchemaMismatchError when the set or one of its fields is not declared locally.
    TSetInsertStatement(const TDeclaredSchema& schema, const TCommonStru& set);

    const std::string& Sql() const { return sql_; }

    // The values the row is stored with, in the set's field order: its current values, each
    // passed through `map` when one is given.
    std::vector<std::string> Values(const TValueStru& row, const TValueMap& map = nullptr) const;
    // Inserts a row of values in the set's field order; the photo column goes in as raw bytes,
    // every other value as text.
    void Insert(TSQLiteDatabase& database, const std::vector<std::string>& values) const;
    // Inserts the row's values, passed through `map` when one is given.
    void Insert(TSQLiteDatabase& database, const TValueStru& row,
                const TValueMap& map = nullptr) const;

private:
    struct Column {
        std::size_t valueIndex;
        std::string fieldName;
        std::string paramName;
        bool raw;
    };

    std::vector<Column> columns_;
    std::string sql_;
};

} // namespace osmir
