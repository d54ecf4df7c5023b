// One connection to an SQLite database file: statements run with pending named parameters,
// result tables, transactions, and SQLite failures raised as ESQLiteException.
#pragma once

#include "sqlite/sqlitehandles.h"
#include "sqlite/sqlitelibraryuse.h"
#include "sqlite/sqliteparam.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace osmir {

class TSQLiteTable;

class TSQLiteDatabase {
public:
    // Opens the database file, creating it when it does not exist.
    explicit TSQLiteDatabase(const std::filesystem::path& fileName);
    virtual ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase&) = delete;
    TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

    // Runs one statement that returns no rows.
    void Execute(const std::string& sql);
    // Runs a statement that returns columns; the table stands on the first row, or at Eof. It
    // keeps the statement open until destroyed and must not outlive the connection.
    virtual std::unique_ptr<TSQLiteTable> Query(const std::string& sql);
    // The first column of the first row; 0 or "" when there is no row.
    std::int64_t QueryInt64(const std::string& sql);
    std::string QueryText(const std::string& sql);
    // Replaces values by the first column of every row.
    void QueryColumn(const std::string& sql, std::vector<std::string>& values);

    // "BEGIN [mode]" or, with a savepoint name, "SAVEPOINT name [mode]".
    void StartTransaction(const std::string& savepoint = {}, const std::string& mode = {});
    // "COMMIT" or "RELEASE name".
    void CommitTransaction(const std::string& savepoint = {});
    // "ROLLBACK" or "ROLLBACK TO name".
    void RollbackTransaction(const std::string& savepoint = {});

    // Rows changed by the statements of this connection since it was opened, rolled back ones
    // included: a changed count means the data may have changed.
    std::int64_t TotalChanges() const;
    // Changes whenever another connection commits to the file; this connection's own commits
    // leave it as it is.
    std::int64_t DataVersion();
    // True between a BEGIN and its COMMIT or ROLLBACK.
    bool InTransaction() const;

    // The file of the main database, as the connection names it.
    std::filesystem::path FileName() const;
    // The database as committed copied into `file`, from a connection of its own, so the copy
    // never sees this one's uncommitted changes; an existing database there is overwritten, a
    // missing file created. The file's bytes copied under a shared lock, or in write-ahead-log
    // mode through SQLite's online backup interface; never reading a row, and not synced to disk.
    void CopyTo(const std::filesystem::path& file) const;
    // The whole content replaced by that of the database `file`, in the open connection: every
    // later statement sees the copy. Refused inside a transaction; the copy is one write
    // transaction, so a failure leaves the content as it was.
    void CopyFrom(const std::filesystem::path& file);

    // Pending parameters belong to exactly the next Execute or Query (or Prepare), which drops
    // them whether it succeeds or fails. Names not in that statement are skipped; a parameter of
    // the statement that was not set is NULL. Transaction statements leave them pending.
    virtual void SetTextParam(const std::string& name, const std::string& value);
    // The bytes go to the database unchanged (photos).
    void SetRawParam(const std::string& name, const std::string& bytes);
    void SetParam(TSQliteParam param);
    void ClearParams();

    // Prepares the first statement of sql and binds the pending parameters to it.
    SQLiteStatement Prepare(const std::string& sql);

    // Raises ESQLiteException: heading, then the connection's last error and the statement.
    [[noreturn]] void RaiseSQLiteError(const std::string& heading, const std::string& sql) const;

protected:
    // Prepare, refusing statements that return no columns before they run.
    SQLiteStatement PrepareQuery(const std::string& sql);

private:
    // A table gives its statement back when it goes.
    friend class TSQLiteTable;

    // Statements of Execute and Query stay prepared, by their text, once they have run: a save
    // runs the same few dozen statements each time, and preparing one took longer than running
    // it. A kept statement is reset, holds no lock and no value, and is finalised before the
    // connection closes. Takes one kept for the text, else prepares it (unbound).
    SQLiteStatement TakePrepared(const std::string& sql);
    // Keeps a statement taken or prepared for the text; a failure finalises it instead.
    void KeepPrepared(const std::string& sql, SQLiteStatement statement) noexcept;

    SQLiteStatement PrepareUnbound(const std::string& sql) const;
    void BindParams(sqlite3_stmt* statement, const std::vector<TSQliteParam>& params,
                    const std::string& sql) const;
    void StepToEnd(sqlite3_stmt* statement, const std::string& sql) const;
    void ExecuteUnbound(const std::string& sql);

    SQLiteLibraryUse library_; // first member: the library outlives the connection
    SQLiteConnection connection_;
    std::vector<TSQliteParam> params_;
    // After the connection: finalised before it closes.
    std::unordered_map<std::string, SQLiteStatement> prepared_;
};

} // namespace osmir
