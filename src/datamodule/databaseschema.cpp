// The delivered database, made from the field definitions.
#include "datamodule/databaseschema.h"

#include "base/osmirerror.h"
#include "base/passwordhash.h"
#include "model/commonstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "sqlite/sqlitedatabaseutf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <system_error>

namespace osmir {

namespace {

// Field and set names become SQL identifiers: only plain names are accepted.
const std::string& CheckedIdentifier(const std::string& name) {
    const bool plain =
        !name.empty() &&
        (std::isalpha(static_cast<unsigned char>(name.front())) != 0 || name.front() == '_') &&
        std::all_of(name.begin(), name.end(),
                    [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
    if (!plain) {
        throw std::invalid_argument("字段定义中的名称不能用作表名或列名: \"" + name + "\"");
    }
    return name;
}

// Photos are bytes; everything else is text, so that every value comes back as it was stored:
// a numeric column type would turn "01" into 1 and "2.50" into 2.5. Statements that need sort
// numbers in numeric order compare them as numbers themselves (datamodule/sortnumber.h).
std::string_view ColumnType(const std::string& fieldName) {
    return fieldName == "A5701" ? "BLOB" : "TEXT";
}

std::vector<const TCommonStru*> AllSets(const TPsnStru& schema) {
    std::vector<const TCommonStru*> sets;
    sets.reserve(static_cast<std::size_t>(schema.SetCount()) + 1);
    for (int i = 0; i < schema.SetCount(); ++i) {
        sets.push_back(&schema.GetSet(i));
    }
    if (schema.OrgSet() != nullptr) {
        sets.push_back(schema.OrgSet());
    }
    return sets;
}

bool HasField(const TCommonStru& set, std::string_view fieldName) {
    return set.FindField(fieldName) != nullptr;
}

void CreateIndex(TSQLiteDatabase& database, std::string_view table, std::string_view column) {
    const std::string tableName(table);
    const std::string columnName(column);
    database.Execute("CREATE INDEX \"IX_" + tableName + "_" + columnName + "\" ON \"" + tableName +
                     "\" (\"" + columnName + "\")");
}

// The columns the program's queries select or join by.
void CreateIndexes(TSQLiteDatabase& database, const std::vector<const TCommonStru*>& sets) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kQueried = {{
        {kPostsSet, "A0201"},
        {kPostsSet, "A0278"},
        {kOrgSet, kOrgParentField},
        {kBaseRecordSet, "A0101"},
        {kBaseRecordSet, "A0101A"},
        {kBaseRecordSet, "A0184"},
    }};
    for (const TCommonStru* set : sets) {
        const std::string& table = set->SetCode();
        if (HasField(*set, kPersonKey)) {
            CreateIndex(database, table, kPersonKey);
        }
        if (table == kOrgSet && HasField(*set, kOrgKey)) {
            CreateIndex(database, table, kOrgKey);
        }
        for (const auto& [queriedTable, column] : kQueried) {
            if (table == queriedTable && HasField(*set, column)) {
                CreateIndex(database, table, column);
            }
        }
    }
}

// Removes the files SQLite keeps beside a database file that is not there. A rollback journal or
// write-ahead log left by a process killed while writing belongs to the file it was written for:
// beside a new file of that name the next opener would apply it, writing the old pages over the
// new database.
void RemoveOrphanedCompanions(const std::filesystem::path& databaseFile) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path file = databaseFile;
        file += suffix;
        std::filesystem::remove(file);
    }
}

void CreateLoginTable(TSQLiteDatabase& database, std::string_view adminPassword) {
    database.Execute("CREATE TABLE user_log (sname TEXT PRIMARY KEY, spassword TEXT, ORGNAME TEXT, "
                     "ORGID TEXT, LINKPERSON TEXT, LINKTEL TEXT)");
    database.SetTextParam(":spassword", HashPassword(adminPassword));
    database.Execute("INSERT INTO user_log (sname, spassword, ORGNAME, ORGID, LINKPERSON, LINKTEL) "
                     "VALUES ('admin', :spassword, '', '', '0', '')");
}

} // namespace

std::string CreateTableStatement(const TCommonStru& set) {
    std::string statement = "CREATE TABLE \"" + CheckedIdentifier(set.SetCode()) + "\" (";
    for (int i = 0; i < set.FieldCount(); ++i) {
        const std::string& name = CheckedIdentifier(set.GetField(i).GetFieldName());
        statement += (i == 0 ? "\"" : ", \"") + name + "\" " + std::string(ColumnType(name));
    }
    return statement + ")";
}

void CreateDatabaseFromSchema(const std::filesystem::path& databaseFile, const TPsnStru& schema,
                              std::string_view adminPassword) {
    if (std::filesystem::exists(databaseFile)) {
        throw EOsmirError("数据库文件已存在: \"" + databaseFile.string() + "\"");
    }
    const auto sets = AllSets(schema);
    if (sets.empty()) {
        throw EOsmirError("字段定义中没有信息集，无法建立数据库");
    }
    // Built under a temporary name and renamed at the end, so that a failure leaves no
    // half-made database where the program would open it.
    std::filesystem::path building = databaseFile;
    building += ".creating";
    std::filesystem::remove(building);
    RemoveOrphanedCompanions(building);
    try {
        {
            TSQLiteDatabaseUtf database(building);
            database.StartTransaction();
            for (const TCommonStru* set : sets) {
                if (set->FieldCount() > 0) {
                    database.Execute(CreateTableStatement(*set));
                }
            }
            CreateIndexes(database, sets);
            CreateLoginTable(database, adminPassword);
            database.CommitTransaction();
        }
        RemoveOrphanedCompanions(databaseFile);
        std::filesystem::rename(building, databaseFile);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(building, ignored);
        throw;
    }
}

} // namespace osmir
