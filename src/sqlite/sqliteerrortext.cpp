// Readable texts for the primary SQLite result codes, used in error messages.
#include "sqlite/sqliteerrortext.h"

#include <sqlite3.h>

#include <array>
#include <string_view>

namespace osmir {

namespace {

// Indexed by result code. These are fixed message texts: keep "contraint" as it is.
constexpr std::array<std::string_view, 27> kPrimaryTexts = {
    "Successful result",
    "SQL error or missing database",
    "An internal logic error in SQLite",
    "Access permission denied",
    "Callback routine requested an abort",
    "The database file is locked",
    "A table in the database is locked",
    "A malloc() failed",
    "Attempt to write a readonly database",
    "Operation terminated by sqlite3_interrupt()",
    "Some kind of disk I/O error occurred",
    "The database disk image is malformed",
    "(Internal Only) Table or record not found",
    "Insertion failed because database is full",
    "Unable to open the database file",
    "Database lock protocol error",
    "Database is empty",
    "The database schema changed",
    "Too much data for one row of a table",
    "Abort due to contraint violation",
    "Data type mismatch",
    "Library used incorrectly",
    "Uses OS features not supported on host",
    "Authorization denied",
    "Auxiliary database format error",
    "2nd parameter to sqlite3_bind out of range",
    "File opened that is not a database file",
};

} // namespace

// The code itself is the table position, so the entries must stay in result code order. An
// extended code has to be reduced to its low byte by the caller: 2067 gives the unknown-code text,
// while 2067 & 0xFF is 19 and gives the constraint text.
std::string SQLiteErrorText(int code) {
    // The check for negative codes comes before the cast, which would turn -1 into a huge index.
    // With 27 entries, 26 is the last code answered here and 27 falls through.
    if (code >= 0 && code < static_cast<int>(kPrimaryTexts.size())) {
        return std::string(kPrimaryTexts[static_cast<std::size_t>(code)]);
    }
    // The two step results, 100 and 101, lie far beyond the table and are matched singly.
    if (code == SQLITE_ROW) {
        return "sqlite3_step() has another row ready";
    }
    if (code == SQLITE_DONE) {
        return "sqlite3_step() has finished executing";
    }
    return "Unknown SQLite Error Code \"" + std::to_string(code) + "\"";
}

} // namespace osmir
