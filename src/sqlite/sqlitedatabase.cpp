// One connection to an SQLite database file.
#include "sqlite/sqlitedatabase.h"

#include "sqlite/sqliteerrortext.h"
#include "sqlite/sqliteexception.h"
#include "sqlite/sqlitetable.h"

#include <sqlite3.h>

#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

namespace osmir {

namespace {

SQLiteConnection OpenConnection(const std::filesystem::path& fileName,
                                int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(fileName.c_str(), &handle, flags, nullptr);
    SQLiteConnection connection(handle);
    if (result != SQLITE_OK) {
        const std::string reason = connection ? sqlite3_errmsg(connection.get()) : "Unknown error";
        throw ESQLiteException("Failed to open database \"" + fileName.string() + "\" : " + reason);
    }
    return connection;
}

// Binds one value; text is bound by its byte length, so zero bytes inside it are kept.
class ValueBinder {
public:
    ValueBinder(sqlite3_stmt* statement, int index) : statement_(statement), index_(index) {}

    int operator()(std::monostate) const { return sqlite3_bind_null(statement_, index_); }
    int operator()(std::int64_t value) const {
        return sqlite3_bind_int64(statement_, index_, value);
    }
    int operator()(double value) const { return sqlite3_bind_double(statement_, index_, value); }
    int operator()(const std::string& value) const {
        return sqlite3_bind_text64(statement_, index_, value.data(), value.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }

private:
    sqlite3_stmt* statement_;
    int index_;
};

void RunPragma(sqlite3* connection, const char* pragma) {
    char* message = nullptr;
    if (const int result = sqlite3_exec(connection, pragma, nullptr, nullptr, &message);
        result != SQLITE_OK) {
        const std::string reason = message != nullptr ? message : sqlite3_errmsg(connection);
        sqlite3_free(message);
        throw ESQLiteException(std::string("Failed to run \"") + pragma + "\": " + reason, result);
    }
}

// A read-only connection of its own to copy a database file from, reading its pages through a
// memory map: several times faster than through the page cache.
SQLiteConnection OpenCopySource(const std::filesystem::path& file) {
    SQLiteConnection source = OpenConnection(file, SQLITE_OPEN_READONLY);
    RunPragma(source.get(), "PRAGMA mmap_size = 2147418112");
    return source;
}

// Every page of the source's main database into the destination's, in one step; throws with
// the heading and SQLite's reason.
void CopyPages(sqlite3* source, sqlite3* destination, const std::string& heading) {
    const SQLiteBackup backup(sqlite3_backup_init(destination, "main", source, "main"));
    if (!backup) {
        throw ESQLiteException(heading + ": " + sqlite3_errmsg(destination),
                               sqlite3_extended_errcode(destination));
    }
    const int stepped = sqlite3_backup_step(backup.get(), -1);
    if (stepped != SQLITE_DONE) {
        throw ESQLiteException(heading + ": Error [" + std::to_string(stepped) + "]: " +
                                   SQLiteErrorText(stepped) + " (" + sqlite3_errstr(stepped) + ")",
                               stepped);
    }
}

// The journal mode is "wal": committed pages may still be in the log instead of the file.
bool IsWriteAheadLogged(sqlite3* connection) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(connection, "PRAGMA journal_mode", -1, &raw, nullptr);
    const SQLiteStatement statement(raw);
    const int stepped = prepared == SQLITE_OK ? sqlite3_step(statement.get()) : prepared;
    if (stepped != SQLITE_ROW) {
        throw ESQLiteException(
            std::string("Failed to read the journal mode: ") + sqlite3_errmsg(connection), stepped);
    }
    const auto* const mode = sqlite3_column_text(statement.get(), 0);
    return mode != nullptr && std::string_view(reinterpret_cast<const char*>(mode)) == "wal";
}

// Ends the read transaction it was given however the copy ends.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* connection) : connection_(connection) {
        RunPragma(connection_, "BEGIN");
        // The first read takes the shared lock (rolling back a hot journal first), which no
        // writer gets past until the transaction ends.
        RunPragma(connection_, "SELECT count(*) FROM sqlite_master");
    }
    ~ReadTransaction() { sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* connection_;
};

// In the rollback journal modes the file holds exactly the committed database while a shared
// lock is held, so its bytes are a consistent copy, made at the speed of the file system; the
// backup interface takes three to four times as long through the page caches.
void CopyFileUnderReadLock(sqlite3* source, const std::filesystem::path& from,
                           const std::filesystem::path& to) {
    const ReadTransaction reading(source);
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        throw ESQLiteException("Failed to copy the database into \"" + to.string() +
                               "\": " + error.message());
    }
}

} // namespace

TSQLiteDatabase::TSQLiteDatabase(const std::filesystem::path& fileName)
    : connection_(OpenConnection(fileName)) {}

TSQLiteDatabase::~TSQLiteDatabase() = default;

void TSQLiteDatabase::Execute(const std::string& sql) {
    // Taken before anything can fail, so that no parameter survives into a later statement.
    const std::vector<TSQliteParam> params = std::exchange(params_, {});
    SQLiteStatement statement = TakePrepared(sql);
    BindParams(statement.get(), params, sql);
    StepToEnd(statement.get(), sql);
    // Kept only when it ran to its end; a failed one is finalised.
    KeepPrepared(sql, std::move(statement));
}

std::unique_ptr<TSQLiteTable> TSQLiteDatabase::Query(const std::string& sql) {
    SQLiteStatement statement = PrepareQuery(sql);
    return std::make_unique<TSQLiteTable>(*this, sql, std::move(statement));
}

std::int64_t TSQLiteDatabase::QueryInt64(const std::string& sql) {
    const auto table = Query(sql);
    return table->Eof() ? 0 : table->Int64(0);
}

std::string TSQLiteDatabase::QueryText(const std::string& sql) {
    const auto table = Query(sql);
    return table->Eof() ? std::string() : table->Text(0);
}

void TSQLiteDatabase::QueryColumn(const std::string& sql, std::vector<std::string>& values) {
    values.clear();
    const auto table = Query(sql);
    for (; !table->Eof(); table->MoveNext()) {
        values.push_back(table->Text(0));
    }
}

void TSQLiteDatabase::StartTransaction(const std::string& savepoint, const std::string& mode) {
    std::string sql = savepoint.empty() ? "BEGIN" : "SAVEPOINT " + savepoint;
    if (!mode.empty()) {
        sql += " " + mode;
    }
    ExecuteUnbound(sql);
}

void TSQLiteDatabase::CommitTransaction(const std::string& savepoint) {
    ExecuteUnbound(savepoint.empty() ? "COMMIT" : "RELEASE " + savepoint);
}

void TSQLiteDatabase::RollbackTransaction(const std::string& savepoint) {
    ExecuteUnbound(savepoint.empty() ? "ROLLBACK" : "ROLLBACK TO " + savepoint);
}

std::int64_t TSQLiteDatabase::TotalChanges() const {
    return sqlite3_total_changes64(connection_.get());
}

std::int64_t TSQLiteDatabase::DataVersion() {
    const SQLiteStatement statement = PrepareUnbound("PRAGMA data_version");
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        RaiseSQLiteError("Could not retrieve data", "PRAGMA data_version");
    }
    return sqlite3_column_int64(statement.get(), 0);
}

bool TSQLiteDatabase::InTransaction() const {
    return sqlite3_get_autocommit(connection_.get()) == 0;
}

std::filesystem::path TSQLiteDatabase::FileName() const {
    const char* name = sqlite3_db_filename(connection_.get(), "main");
    return name == nullptr ? std::filesystem::path() : std::filesystem::path(name);
}

void TSQLiteDatabase::CopyTo(const std::filesystem::path& file) const {
    const SQLiteConnection source = OpenCopySource(FileName());
    if (!IsWriteAheadLogged(source.get())) {
        CopyFileUnderReadLock(source.get(), FileName(), file);
        return;
    }
    const SQLiteConnection destination = OpenConnection(file);
    // The copy is not forced to disk page by page: the file is only of use once it is complete,
    // and syncing it would take longer than the whole copy.
    RunPragma(destination.get(), "PRAGMA synchronous = OFF");
    CopyPages(source.get(), destination.get(),
              "Failed to copy the database into \"" + file.string() + "\"");
}

void TSQLiteDatabase::CopyFrom(const std::filesystem::path& file) {
    if (InTransaction()) {
        throw ESQLiteException("Cannot replace the database inside a transaction");
    }
    const SQLiteConnection source = OpenCopySource(file);
    CopyPages(source.get(), connection_.get(),
              "Failed to copy the database \"" + file.string() + "\" into the open one");
}

void TSQLiteDatabase::SetTextParam(const std::string& name, const std::string& value) {
    SetParam(TSQliteParam::Text(name, value));
}

void TSQLiteDatabase::SetRawParam(const std::string& name, const std::string& bytes) {
    SetParam(TSQliteParam::RawText(name, bytes));
}

void TSQLiteDatabase::SetParam(TSQliteParam param) {
    params_.push_back(std::move(param));
}

void TSQLiteDatabase::ClearParams() {
    params_.clear();
}

SQLiteStatement TSQLiteDatabase::Prepare(const std::string& sql) {
    // Taken before anything can fail, so that no parameter survives into a later statement.
    const std::vector<TSQliteParam> params = std::exchange(params_, {});
    SQLiteStatement statement = PrepareUnbound(sql);
    BindParams(statement.get(), params, sql);
    return statement;
}

void TSQLiteDatabase::RaiseSQLiteError(const std::string& heading, const std::string& sql) const {
    const int code = sqlite3_errcode(connection_.get());
    if (code == SQLITE_OK) {
        throw ESQLiteException(heading);
    }
    throw ESQLiteException(heading + ".\r\nError [" + std::to_string(code) +
                               "]: " + SQLiteErrorText(code) + ".\r\n\"" + sql +
                               "\": " + sqlite3_errmsg(connection_.get()),
                           sqlite3_extended_errcode(connection_.get()));
}

SQLiteStatement TSQLiteDatabase::PrepareQuery(const std::string& sql) {
    const std::vector<TSQliteParam> params = std::exchange(params_, {});
    SQLiteStatement statement = TakePrepared(sql);
    BindParams(statement.get(), params, sql);
    if (sqlite3_column_count(statement.get()) == 0) {
        throw ESQLiteException("Query needs a statement that returns columns: \"" + sql + "\"");
    }
    return statement;
}

SQLiteStatement TSQLiteDatabase::PrepareUnbound(const std::string& sql) const {
    sqlite3_stmt* handle = nullptr;
    const int result = sqlite3_prepare_v2(connection_.get(), sql.c_str(), -1, &handle, nullptr);
    SQLiteStatement statement(handle);
    if (result != SQLITE_OK) {
        RaiseSQLiteError("Error executing SQL", sql);
    }
    if (!statement) { // nothing but blanks or comments
        RaiseSQLiteError("Could not prepare SQL statement", sql);
    }
    return statement;
}

void TSQLiteDatabase::BindParams(sqlite3_stmt* statement, const std::vector<TSQliteParam>& params,
                                 const std::string& sql) const {
    for (const TSQliteParam& param : params) {
        const int index = sqlite3_bind_parameter_index(statement, param.Name().c_str());
        if (index <= 0) {
            continue;
        }
        if (std::visit(ValueBinder(statement, index), param.GetValue()) != SQLITE_OK) {
            RaiseSQLiteError("Could not bind SQL parameter " + param.Name(), sql);
        }
    }
}

void TSQLiteDatabase::StepToEnd(sqlite3_stmt* statement, const std::string& sql) const {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        sqlite3_reset(statement);
        RaiseSQLiteError("Error executing SQL statement", sql);
    }
}

SQLiteStatement TSQLiteDatabase::TakePrepared(const std::string& sql) {
    if (const auto kept = prepared_.find(sql); kept != prepared_.end()) {
        SQLiteStatement statement = std::move(kept->second);
        prepared_.erase(kept);
        return statement;
    }
    return PrepareUnbound(sql);
}

void TSQLiteDatabase::KeepPrepared(const std::string& sql, SQLiteStatement statement) noexcept {
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    // Runs of many different statements (a database's tables and indexes created) would pile
    // them up: past the bound the kept ones are dropped and gathered anew.
    constexpr std::size_t kMaxPrepared = 64;
    try {
        if (prepared_.size() >= kMaxPrepared) {
            prepared_.clear();
        }
        prepared_.emplace(sql, std::move(statement));
    } catch (const std::exception&) { // not kept: prepared again next time
    }
}

void TSQLiteDatabase::ExecuteUnbound(const std::string& sql) {
    const SQLiteStatement statement = PrepareUnbound(sql);
    StepToEnd(statement.get(), sql);
}

} // namespace osmir
