// The statement that inserts one row of an information set.
#include "datamodule/setinsertstatement.h"

#include "model/commonstru.h"
#include "model/valuestru.h"
#include "sqlite/sqlitedatabase.h"

namespace osmir {

namespace {
constexpr std::string_view kPhotoField = "A5701";
} // namespace

// The column list, the name list and the placeholder list grow in the same loop, so entry i of
// each belongs to field i of the set. A set A01 with the fields A0101 and A0104 gives " INSERT
// INTO A01(A0101, A0104) values (:A0101, :A0104)".
TSetInsertStatement::TSetInsertStatement(const TDeclaredSchema& schema, const TCommonStru& set) {
    const TDeclaredSchema::Set& declared = schema.RequireSet(set.SetCode());
    std::string names;
    std::string params;
    for (int i = 0; i < set.FieldCount(); ++i) {
        const std::string& name = declared.RequireField(set.GetField(i).GetFieldName());
        columns_.push_back({static_cast<std::size_t>(i), name, ":" + name, name == kPhotoField});
        names.append(i == 0 ? "" : ", ").append(name);
        params.append(i == 0 ? "" : ", ").append(columns_.back().paramName);
    }
    sql_ = " INSERT INTO " + declared.Code() + "(" + names + ") values (" + params + ")";
}

std::vector<std::string> TSetInsertStatement::Values(const TValueStru& row,
                                                     const TValueMap& map) const {
    std::vector<std::string> values;
    values.reserve(columns_.size());
    for (const Column& column : columns_) {
        std::string value = row.Values.at(column.valueIndex).Value;
        // An empty std::function tests false, so without a map the value is stored unchanged.
        values.push_back(map ? map(column.fieldName, std::move(value)) : std::move(value));
    }
    return values;
}

void TSetInsertStatement::Insert(TSQLiteDatabase& database,
                                 const std::vector<std::string>& values) const {
    // Parameters bound for an earlier statement on this database are dropped before the row's own
    // are bound.
    database.ClearParams();
    // The values are matched to the columns by position alone. A vector that is too short makes
    // at() throw before Execute, so nothing is inserted; surplus values are ignored.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& column = columns_[i];
        if (column.raw) {
            database.SetRawParam(column.paramName, values.at(i));
        } else {
            database.SetTextParam(column.paramName, values.at(i));
        }
    }
    database.Execute(sql_);
}

void TSetInsertStatement::Insert(TSQLiteDatabase& database, const TValueStru& row,
                                 const TValueMap& map) const {
    Insert(database, Values(row, map));
}

} // namespace osmir
