// The statement that inserts one row of an information set.
#include "data/setinsertstatement.h"

#include "model/commonstru.h"
#include "model/valuestru.h"
#include "sqlite/sqlitedatabase.h"

namespace osmir {

namespace {
// Builds the INSERT text of a set once and then runs it for row after row. The constructor takes
// table and column names from the declared schema, so a set from a package contributes only
// values.
constexpr std::string_view kPhotoField = "A5701";
} // namespace

TSetInsertStatement::TSetInsertStatement(const TDeclaredSchema& schema, const TCommonStru& set) {
    const TDeclaredSchema::Set& declared = schema.RequireSet(set.SetCode());
    std::string names;
    std::string params;
    for (int i = 0; i < set.FieldCount(); ++i) {
        const std::string& name = declared.RequireField(set.GetField(i).GetFieldName());
        // The index is kept because Insert finds the value by position in the row; fields A0000
        // and A0101 give the lists "A0000, A0101" and ":A0000, :A0101".
        columns_.push_back({static_cast<std::size_t>(i), name, ":" + name, name == kPhotoField});
        names.append(i == 0 ? "" : ", ").append(name);
        params.append(i == 0 ? "" : ", ").append(columns_.back().paramName);
    }
    sql_ = " INSERT INTO " + declared.Code() + "(" + names + ") values (" + params + ")";
}

void TSetInsertStatement::Insert(TSQLiteDatabase& database, const TValueStru& row,
                                 const TValueMap& map) const {
    // Parameters left from another statement must not mix with this row's.
    database.ClearParams();
    for (const Column& column : columns_) {
        std::string value = row.Values.at(column.valueIndex).Value;
        if (map) {
            value = map(column.fieldName, std::move(value));
        }
        if (column.raw) {
            database.SetRawParam(column.paramName, value);
        } else {
            database.SetTextParam(column.paramName, value);
        }
    }
    database.Execute(sql_);
}

} // namespace osmir
