// A fresh program database for one test.
#include "support/scratchdatabase.h"

#include "datamodule/databaseschema.h"
#include "sqlite/sqlitetable.h"

#include <algorithm>
#include <utility>

namespace osmir::test {

namespace {

// Gives each test its own database by copying a template built on first use, then opens a data
// module on the copy. The constructors settle the file path and create the documents before Open
// runs, as the module is handed WorkingPsnStru(). The free functions write rows past the program's
// own code and read tables back as counts or as comparable text.
std::filesystem::path FieldDefinitions() {
    return AppPaths(BuiltProgramDir()).FieldDefinitionsFile();
}

// Made once per test program (hashing the password is slow) and copied for every test.
const std::filesystem::path& TemplateDatabase() {
    // Static, because TempDir deletes its folder when destroyed: a local one would take the
    // template with it on return.
    static const TempDir dir;
    static const std::filesystem::path file = [] {
        TPsnStru schema;
        schema.LoadFromFile(FieldDefinitions(), PackageForm::Plain);
        std::filesystem::path made = dir / "template.db";
        CreateDatabaseFromSchema(made, schema, ScratchDatabase::kAdminPassword);
        return made;
    }();
    return file;
}

} // namespace

// Members are initialised in declaration order, so dir_ exists before file_ is built from it.
// Destruction runs the other way: the module goes before the documents and the folder.
ScratchDatabase::ScratchDatabase() : file_(dir_ / "osmir.db"), documents_(FieldDefinitions()) {
    Open();
}

ScratchDatabase::ScratchDatabase(std::filesystem::path file)
    : file_(std::move(file)), documents_(FieldDefinitions()) {
    Open();
}

void ScratchDatabase::Open() {
    std::filesystem::copy_file(TemplateDatabase(), file_,
                               std::filesystem::copy_options::overwrite_existing);
    module_ = std::make_unique<TdtmSQL>(file_, WorkingPsnStru());
}

// Columns A0000 and A0101 give "(A0000, A0101) values (:A0000, :A0101)". Values are bound, but
// table and column names enter the SQL as they stand, so they must be valid identifiers, and at
// least one column is needed.
void InsertRow(TSQLiteDatabase& database, std::string_view table, const TRowValues& values) {
    std::string names;
    std::string params;
    for (const auto& [name, value] : values) {
        names.append(names.empty() ? "" : ", ").append(name);
        params.append(params.empty() ? ":" : ", :").append(name);
        database.SetTextParam(":" + name, value);
    }
    database.Execute("insert into " + std::string(table) + " (" + names + ") values (" + params +
                     ")");
}

std::int64_t CountRows(TSQLiteDatabase& database, std::string_view table,
                       std::string_view personId) {
    std::string sql = "select count(*) from " + std::string(table);
    // An empty id counts the whole table; with an id, the table must have an A0000 column.
    if (!personId.empty()) {
        database.SetTextParam(":A0000", std::string(personId));
        sql += " where A0000 = :A0000";
    }
    return database.QueryInt64(sql);
}

std::string DumpDatabase(TSQLiteDatabase& database, const std::vector<std::string>& skip) {
    std::vector<std::string> tables;
    database.QueryColumn("select name from sqlite_master where type = 'table' order by name",
                         tables);
    std::string dump;
    for (const std::string& table : tables) {
        if (std::find(skip.begin(), skip.end(), table) != skip.end()) {
            continue;
        }
        const auto rows = database.Query("select * from \"" + table + "\"");
        std::vector<std::string> lines;
        for (; !rows->Eof(); rows->MoveNext()) {
            std::string line;
            for (int c = 0; c < rows->ColumnCount(); ++c) {
                line += rows->ColumnName(c) + "=" + rows->RawText(c) + "|";
            }
            lines.push_back(line);
        }
        // Sorting removes the influence of insertion order, while duplicate rows remain as
        // repeated lines. A table without rows still leaves its bracketed name in the dump.
        std::sort(lines.begin(), lines.end());
        dump += "[" + table + "]\n";
        for (const std::string& line : lines) {
            dump += line + "\n";
        }
    }
    return dump;
}

} // namespace osmir::test
