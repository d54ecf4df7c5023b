// The rows of one statement's result, read forwards one at a time.
#include "sqlite/sqlitetable.h"

#include "sqlite/sqlitedatabase.h"
#include "sqlite/sqliteexception.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace osmir {

namespace {

// Column names are ASCII; bytes of other characters stay as they are.
std::string UpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

} // namespace

// Takes ownership of the statement and steps to the first row at once. If that step throws, the
// destructor does not run, so the statement is finalised by its handle instead of going back to
// the connection.
TSQLiteTable::TSQLiteTable(TSQLiteDatabase& db, std::string sql, SQLiteStatement statement)
    : db_(db), sql_(std::move(sql)), statement_(std::move(statement)) {
    const int count = sqlite3_column_count(statement_.get());
    columnNames_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Stored in upper case because ColumnIndex upper-cases the name it looks for: "a0101"
        // finds a column selected as "A0101".
        columnNames_.push_back(UpperAscii(sqlite3_column_name(statement_.get(), i)));
    }
    MoveNext();
}

// Hands the statement back under its SQL text for reuse, which is why the connection must still
// exist here.
TSQLiteTable::~TSQLiteTable() {
    db_.KeepPrepared(sql_, std::move(statement_));
}

bool TSQLiteTable::MoveNext() {
    // Set before stepping, so that after a failure the readers see no current row.
    eof_ = true;
    // Stepping a finished statement would start it again from its first row.
    if (exhausted_) {
        return false;
    }
    const int result = sqlite3_step(statement_.get());
    if (result == SQLITE_ROW) {
        eof_ = false;
        ++rowsRead_;
        return true;
    }
    exhausted_ = true;
    if (result != SQLITE_DONE) {
        // Ends the failed run before the exception leaves, as the table may live on while it is
        // handled.
        sqlite3_reset(statement_.get());
        db_.RaiseSQLiteError("Could not retrieve data", sql_);
    }
    return false;
}

std::string TSQLiteTable::ColumnName(int index) const {
    if (index < 0 || index >= ColumnCount()) {
        return {};
    }
    return columnNames_[static_cast<std::size_t>(index)];
}

// Ignores ASCII case and gives the first match when two columns share a name. Unlike the readers
// by index, an unknown name throws, even at Eof.
int TSQLiteTable::ColumnIndex(const std::string& name) const {
    if (columnNames_.empty()) {
        throw ESQLiteException("Field " + name + " Not found. Empty dataset");
    }
    const auto found = std::find(columnNames_.begin(), columnNames_.end(), UpperAscii(name));
    if (found == columnNames_.end()) {
        throw ESQLiteException("Field not found in dataset: " + name);
    }
    return static_cast<int>(found - columnNames_.begin());
}

// NULL, a bad index and Eof all give "". The text ends at its first zero byte; RawText keeps the
// full length.
std::string TSQLiteTable::Text(int index) const {
    if (!HasValue(index)) {
        return {};
    }
    const unsigned char* text = sqlite3_column_text(statement_.get(), index);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string TSQLiteTable::TextByName(const std::string& name) const {
    return Text(ColumnIndex(name));
}

// SQLite converts other types: NULL gives 0 and the text "12abc" gives 12.
std::int64_t TSQLiteTable::Int64(int index) const {
    return HasValue(index) ? sqlite3_column_int64(statement_.get(), index) : 0;
}

std::string TSQLiteTable::RawText(int index) const {
    if (!HasValue(index)) {
        return {};
    }
    // The pointer first, then the size of what it points to.
    const void* bytes = sqlite3_column_blob(statement_.get(), index);
    const int size = sqlite3_column_bytes(statement_.get(), index);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

TSQliteParam::Value TSQLiteTable::Value(int index) const {
    if (!HasValue(index)) {
        return {};
    }
    // Asks for the type before any reader can convert the column. Text and blobs both take the
    // default branch and come back as bytes; NULL gives the monostate alternative.
    switch (sqlite3_column_type(statement_.get(), index)) {
    case SQLITE_INTEGER:
        return std::int64_t{sqlite3_column_int64(statement_.get(), index)};
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement_.get(), index);
    case SQLITE_NULL:
        return {};
    default:
        return RawText(index);
    }
}

// The stream holds its own copy of the bytes, so it stays usable after MoveNext.
std::istringstream TSQLiteTable::RawStream(int index) const {
    return std::istringstream(RawText(index));
}

// Guards the column readers, since SQLite leaves column access undefined without a current row or
// with an index out of range.
bool TSQLiteTable::HasValue(int index) const {
    return !eof_ && index >= 0 && index < ColumnCount();
}

} // namespace osmir
