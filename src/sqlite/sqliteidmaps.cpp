// Identifier maps in a private temporary database.
#include "sqlite/sqliteidmaps.h"

#include "sqlite/sqlitedatabase.h"

#include <sqlite3.h>

#include <cstddef>
#include <utility>

namespace osmir {

namespace {

// Old and new values are blobs, so that they compare and come back byte for byte.
constexpr const char* kCreate = "CREATE TABLE id_maps (map INTEGER NOT NULL, old BLOB NOT NULL, "
                                "new BLOB NOT NULL, PRIMARY KEY (map, old)) WITHOUT ROWID";
constexpr const char* kGet = "SELECT new FROM id_maps WHERE map = ?1 AND old = ?2";
constexpr const char* kSet = "INSERT OR REPLACE INTO id_maps (map, old, new) VALUES (?1, ?2, ?3)";
constexpr const char* kClear = "DELETE FROM id_maps WHERE map = ?1";

// An empty value is a zero-length blob, not NULL: the text's data may be null when it is empty.
void BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    sqlite3_bind_blob(statement, index, bytes.empty() ? "" : bytes.data(),
                      static_cast<int>(bytes.size()), SQLITE_STATIC);
}

// Resets the statement and drops its values however the step ended.
class TStepScope {
public:
    explicit TStepScope(sqlite3_stmt* statement) : statement_(statement) {}
    TStepScope(const TStepScope&) = delete;
    TStepScope& operator=(const TStepScope&) = delete;
    ~TStepScope() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_;
};

} // namespace

class TSQLiteIdMaps::TEntries final : public TIdMapEntries {
public:
    TEntries(TSQLiteIdMaps& maps, int map) : maps_(maps), map_(map) {}

    std::string Get(std::string_view oldValue) const override { return maps_.Get(map_, oldValue); }
    void Set(std::string_view oldValue, std::string_view newValue) override {
        maps_.Set(map_, oldValue, newValue);
    }
    void Clear() override { maps_.Clear(map_); }

private:
    TSQLiteIdMaps& maps_;
    int map_;
};

TSQLiteIdMaps::TSQLiteIdMaps() = default;

TSQLiteIdMaps::~TSQLiteIdMaps() = default;

void TSQLiteIdMaps::Open() {
    if (database_) {
        return;
    }
    // The empty name opens a private database in a temporary file. Nothing of it needs to
    // survive a crash, and every write is one of a single transaction held open from here on.
    auto database = std::make_unique<TSQLiteDatabase>("");
    database->QueryText("PRAGMA journal_mode = OFF"); // answers with the mode
    database->Execute("PRAGMA synchronous = OFF");
    database->Execute(kCreate);
    database->StartTransaction();
    SQLiteStatement get = database->Prepare(kGet);
    SQLiteStatement set = database->Prepare(kSet);
    SQLiteStatement clear = database->Prepare(kClear);
    database_ = std::move(database);
    get_ = std::move(get);
    set_ = std::move(set);
    clear_ = std::move(clear);
}

std::unique_ptr<TIdMapEntries> TSQLiteIdMaps::NewMap() {
    return std::make_unique<TEntries>(*this, ++maps_);
}

std::string TSQLiteIdMaps::Get(int map, std::string_view oldValue) {
    Open();
    sqlite3_stmt* statement = get_.get();
    const TStepScope scope(statement);
    sqlite3_bind_int(statement, 1, map);
    BindBytes(statement, 2, oldValue);
    const int result = sqlite3_step(statement);
    if (result == SQLITE_DONE) {
        return {};
    }
    if (result != SQLITE_ROW) {
        database_->RaiseSQLiteError("Could not read an identifier map", kGet);
    }
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    const int size = sqlite3_column_bytes(statement, 0);
    return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
}

void TSQLiteIdMaps::Set(int map, std::string_view oldValue, std::string_view newValue) {
    Open();
    sqlite3_stmt* statement = set_.get();
    sqlite3_bind_int(statement, 1, map);
    BindBytes(statement, 2, oldValue);
    BindBytes(statement, 3, newValue);
    Run(set_, kSet);
}

void TSQLiteIdMaps::Clear(int map) {
    if (!database_) {
        return; // nothing was entered
    }
    sqlite3_bind_int(clear_.get(), 1, map);
    Run(clear_, kClear);
}

void TSQLiteIdMaps::Run(const SQLiteStatement& statement, const char* sql) {
    const TStepScope scope(statement.get());
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        database_->RaiseSQLiteError("Could not write an identifier map", sql);
    }
}

} // namespace osmir
