// A fresh program database for one test, made from the built program folder's field definitions
// with a known admin password, and a data module on it. The package documents in force are
// fresh ones from the same definitions, so every test starts without rows.
#pragma once

#include "base/processwide.h"
#include "datamodule/dtmsql.h"
#include "model/currentpsnstru.h"
#include "support/tempprogramfolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir::test {

class ScratchDatabase {
public:
    static constexpr std::string_view kAdminPassword = "Admin-Pass 1";

    // The database in a temporary folder of its own.
    ScratchDatabase();
    // The database at `file`, replacing what is there (a test's program folder).
    explicit ScratchDatabase(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }
    TdtmSQL& Module() { return *module_; }
    TSQLiteDatabase& Database() { return module_->Database(); }

private:
    void Open();

    TempDir dir_; // before file_, which may lie in it
    std::filesystem::path file_;
    // Fresh documents for every test, in force while the database is.
    ProcessWide<TPackageDocuments> documents_;
    std::unique_ptr<TdtmSQL> module_;
};

using TRowValues = std::vector<std::pair<std::string, std::string>>;

// Writes a row straight into a table, for data that the code under test only reads.
void InsertRow(TSQLiteDatabase& database, std::string_view table, const TRowValues& values);

// The rows of a table, or of one person in it.
std::int64_t CountRows(TSQLiteDatabase& database, std::string_view table,
                       std::string_view personId = {});

// Every row of every table but the skipped ones, sorted: equal dumps are equal contents.
std::string DumpDatabase(TSQLiteDatabase& database, const std::vector<std::string>& skip = {});

} // namespace osmir::test
