// The rows of one statement's result, read forwards one at a time.
#pragma once

#include "sqlite/sqlitehandles.h"
#include "sqlite/sqliteparam.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace osmir {

class TSQLiteDatabase;

class TSQLiteTable {
public:
    // Takes a statement prepared by db and steps to its first row. Keeps db's reference: the
    // table must not outlive the connection, which keeps the statement prepared when the table
    // goes.
    TSQLiteTable(TSQLiteDatabase& db, std::string sql, SQLiteStatement statement);
    virtual ~TSQLiteTable();
    TSQLiteTable(const TSQLiteTable&) = delete;
    TSQLiteTable& operator=(const TSQLiteTable&) = delete;

    // True when there is no current row.
    bool Eof() const { return eof_; }
    // Steps to the next row; returns !Eof(). Once the rows are exhausted it stays at Eof.
    bool MoveNext();

    int ColumnCount() const { return static_cast<int>(columnNames_.size()); }
    // Upper-cased; empty for an index out of range.
    std::string ColumnName(int index) const;
    // Case-insensitive; raises ESQLiteException when there is no such column.
    int ColumnIndex(const std::string& name) const;

    // Column values of the current row. NULL, an index out of range or no current row give ""
    // or 0. Text ends at the first zero byte; RawText and RawStream hold every byte.
    virtual std::string Text(int index) const;
    std::string TextByName(const std::string& name) const;
    std::int64_t Int64(int index) const;
    std::string RawText(int index) const;
    // The value with its storage class, as SQLite compares it; bytes come as text.
    TSQliteParam::Value Value(int index) const;
    std::istringstream RawStream(int index) const;

    std::int64_t RowsRead() const { return rowsRead_; }
    const std::string& Sql() const { return sql_; }

private:
    bool HasValue(int index) const;

    TSQLiteDatabase& db_;
    std::string sql_;
    SQLiteStatement statement_;
    std::vector<std::string> columnNames_;
    bool eof_ = false;
    bool exhausted_ = false;
    std::int64_t rowsRead_ = 0;
};

} // namespace osmir
