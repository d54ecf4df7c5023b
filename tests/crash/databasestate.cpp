// What a database holds of organisations and persons.
#include "databasestate.h"

#include "sqlite/sqlitedatabase.h"
#include "sqlite/sqlitetable.h"

#include <algorithm>

namespace osmir::test {

namespace {

// Turns a database into a sorted list of tab-separated text lines, so that two databases can be
// compared line by line. Read finds the tables that refer to persons, adds their lines and those
// of B01 and user_log, and sorts them at the end. FirstDifference relies on that order when it
// walks two lists side by side.
constexpr char kSeparator = '\t';

// Every column of every row, one line per row, prefixed.
void AppendRows(TSQLiteDatabase& database, const std::string& prefix, const std::string& sql,
                std::vector<std::string>& lines) {
    const auto table = database.Query(sql);
    for (; !table->Eof(); table->MoveNext()) {
        std::string line = prefix;
        for (int c = 0; c < table->ColumnCount(); ++c) {
            line += kSeparator + table->RawText(c);
        }
        lines.push_back(std::move(line));
    }
}

// Chosen by column, not from a fixed list: each table with an A0000 column in either case, A01
// included.
std::vector<std::string> PersonTables(TSQLiteDatabase& database) {
    std::vector<std::string> tables;
    database.QueryColumn("select m.name from sqlite_master m join pragma_table_info(m.name) p "
                         "where m.type = 'table' and upper(p.name) = 'A0000' order by m.name",
                         tables);
    return tables;
}

} // namespace

DatabaseState DatabaseState::Read(const std::filesystem::path& databaseFile) {
    TSQLiteDatabase database(databaseFile);
    DatabaseState state;
    state.persons_ = database.QueryInt64("select count(*) from A01");
    for (const std::string& table : PersonTables(database)) {
        const std::string quoted = "\"" + table + "\"";
        // The key joins and groups but is not selected. Two persons of the same name stay two
        // lines, and the left join keeps a person without rows, whose line ends in 0.
        AppendRows(database, table,
                   "select p.A0101, p.A0184, count(t.A0000) from A01 p left join " + quoted +
                       " t on t.A0000 = p.A0000 group by p.A0000",
                   state.lines_);
        // Gives one line even when the count is 0.
        AppendRows(database, table + kSeparator + "without person",
                   "select count(*) from " + quoted + " where A0000 not in (select A0000 from A01)",
                   state.lines_);
    }
    AppendRows(database, "B01", "select B0111, B0121, B0101, B0114, B0194 from B01", state.lines_);
    AppendRows(database, "user_log", "select sname, LINKPERSON from user_log", state.lines_);
    // The queries leave the order open or tied to the keys, while equality compares position by
    // position.
    std::sort(state.lines_.begin(), state.lines_.end());
    return state;
}

std::string DatabaseState::FirstDifference(const DatabaseState& other) const {
    // Stops at the shorter list's end: a, c against a, b, c gives "c" against "b", and a against
    // a, b gives "(end)" against "b".
    const auto [mine, theirs] =
        std::mismatch(lines_.begin(), lines_.end(), other.lines_.begin(), other.lines_.end());
    if (mine == lines_.end() && theirs == other.lines_.end()) {
        return "none";
    }
    return "\"" + (mine == lines_.end() ? std::string("(end)") : *mine) + "\" against \"" +
           (theirs == other.lines_.end() ? std::string("(end)") : *theirs) + "\"";
}

std::string IntegrityCheck(const std::filesystem::path& databaseFile) {
    TSQLiteDatabase database(databaseFile);
    std::vector<std::string> lines;
    database.QueryColumn("PRAGMA integrity_check", lines);
    std::string text;
    for (const std::string& line : lines) {
        // No newline at the end, so a single line comes back unchanged.
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

} // namespace osmir::test
