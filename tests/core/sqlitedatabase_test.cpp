// The SQLite access layer: connection, pending parameters, result tables, transactions and the
// texts of its failures.
#include "sqlite/sqlitedatabaseutf.h"
#include "sqlite/sqliteexception.h"
#include "sqlite/sqlitelibraryuse.h"
#include "sqlite/sqlitetableutf.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace osmir {
namespace {

// The message of the ESQLiteException that action raises.
template <typename Action> std::optional<std::string> ErrorOf(Action&& action) {
    // An exception of any other type passes through and fails the test; an empty result means that
    // nothing was thrown.
    try {
        action();
    } catch (const ESQLiteException& error) {
        return error.what();
    }
    return std::nullopt;
}

class SQLiteDatabaseTest : public ::testing::Test {
protected:
    // UNIQUE on x gives the tests a statement that prepares well and fails only when it runs.
    void SetUp() override { db.Execute("CREATE TABLE t (x TEXT UNIQUE, n INTEGER)"); }

    std::int64_t RowCount() { return db.QueryInt64("SELECT count(*) FROM t"); }

    // Declared before db, which takes its path from it; db is also destroyed first and has closed
    // its file when the folder object goes.
    test::TempDir dir;
    TSQLiteDatabaseUtf db{dir / "test.db"};
};

// --- failures and their texts

TEST(SQLiteOpen, FailureNamesTheFileAndTheReason) {
    const test::TempDir dir;
    // SQLite creates a missing file but not a missing folder, so the folder in between makes the
    // open fail.
    const auto file = dir / "missing" / "osmir.db";
    EXPECT_EQ(ErrorOf([&] { TSQLiteDatabaseUtf db(file); }),
              "Failed to open database \"" + file.string() + "\" : unable to open database file");
}

TEST(SQLiteOpen, CreatesAMissingFileAndHoldsTheLibraryWhileOpen) {
    const test::TempDir dir;
    // Compared as a difference, because other connections of the process may hold the library too.
    const int usesBefore = SQLiteLibraryUse::Count();
    {
        TSQLiteDatabaseUtf db(dir / "new.db");
        EXPECT_TRUE(std::filesystem::exists(dir / "new.db"));
        EXPECT_EQ(SQLiteLibraryUse::Count(), usesBefore + 1);
    }
    EXPECT_EQ(SQLiteLibraryUse::Count(), usesBefore);
}

TEST_F(SQLiteDatabaseTest, PrepareFailureGivesHeadingCodeStatementAndReason) {
    // The heading tells where a statement failed: this one belongs to preparing, the one with the
    // word statement in the next test to running. Execute and Query share it, and the lines end in
    // a carriage return and a line feed.
    const std::string expected = "Error executing SQL.\r\n"
                                 "Error [1]: SQL error or missing database.\r\n"
                                 "\"SELEC 1\": near \"SELEC\": syntax error";
    EXPECT_EQ(ErrorOf([&] { db.Execute("SELEC 1"); }), expected);
    EXPECT_EQ(ErrorOf([&] { db.Query("SELEC 1"); }), expected);
}

TEST_F(SQLiteDatabaseTest, StepFailureUsesThePrimaryResultCode) {
    db.Execute("INSERT INTO t VALUES ('a', 1)");
    // SQLite's extended code for a UNIQUE violation is 2067, whose low byte is the primary code 19
    // shown here.
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO t VALUES ('a', 2)"); }),
              "Error executing SQL statement.\r\n"
              "Error [19]: Abort due to contraint violation.\r\n"
              "\"INSERT INTO t VALUES ('a', 2)\": UNIQUE constraint failed: t.x");
    EXPECT_EQ(RowCount(), 1) << "the connection stays usable";
}

TEST_F(SQLiteDatabaseTest, StatementThatIsOnlyBlanksOrCommentsCannotBePrepared) {
    // SQLite prepares such a text without an error but returns no statement, so there is no code
    // or reason to add to the message.
    EXPECT_EQ(ErrorOf([&] { db.Execute(""); }), "Could not prepare SQL statement");
    EXPECT_EQ(ErrorOf([&] { db.Execute("  -- nothing"); }), "Could not prepare SQL statement");
}

TEST_F(SQLiteDatabaseTest, FailureWhileReadingRowsIsReported) {
    // The smallest 64-bit integer is written as a difference because its digits alone exceed the
    // positive range and would be read as a real number. It has no positive counterpart, so abs
    // fails while the first row is fetched, which Query does itself.
    const std::string sql = "SELECT abs(-9223372036854775807 - 1)";
    EXPECT_EQ(ErrorOf([&] { db.Query(sql); }), "Could not retrieve data.\r\n"
                                               "Error [1]: SQL error or missing database.\r\n\"" +
                                                   sql + "\": integer overflow");
}

TEST(SQLiteOpen, FileThatIsNotADatabaseFailsAtItsFirstStatement) {
    const test::TempDir dir;
    // SQLite reads the header only when it first needs the file, so opening succeeds. The schema
    // is read while the first statement is prepared, hence the heading used for preparing.
    std::ofstream(dir / "junk.db") << std::string(4096, 'x');
    TSQLiteDatabaseUtf db(dir / "junk.db");
    EXPECT_EQ(ErrorOf([&] { db.QueryInt64("SELECT count(*) FROM sqlite_master"); }),
              "Error executing SQL.\r\n"
              "Error [26]: File opened that is not a database file.\r\n"
              "\"SELECT count(*) FROM sqlite_master\": file is not a database");
}

TEST_F(SQLiteDatabaseTest, QueryRefusesAStatementWithoutColumnsBeforeRunningIt) {
    db.Execute("INSERT INTO t VALUES ('a', 1)");
    EXPECT_EQ(ErrorOf([&] { db.Query("DELETE FROM t"); }),
              "Query needs a statement that returns columns: \"DELETE FROM t\"");
    // The row is still there, so the DELETE was refused before it took a step.
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(SQLiteDatabaseTest, UnknownColumnNameIsReportedAsThePassedName) {
    const auto table = db.Query("SELECT 1 AS A0101");
    // The message repeats the name as the caller wrote it, although the column names are kept in
    // upper case.
    EXPECT_EQ(ErrorOf([&] { table->ColumnIndex("a0102"); }), "Field not found in dataset: a0102");
}

TEST_F(SQLiteDatabaseTest, TableWithoutColumnsReportsAnEmptyDataset) {
    // Built directly from a prepared statement, since Query refuses one without columns.
    const TSQLiteTableUtf table(db, "DELETE FROM t", db.Prepare("DELETE FROM t"));
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(ErrorOf([&] { table.ColumnIndex("x"); }), "Field x Not found. Empty dataset");
}

// --- pending parameters

TEST_F(SQLiteDatabaseTest, BindsEveryKindByName) {
    // This is 2 to the power of 53 plus 1, which a double cannot hold: a detour through a real
    // number would give back a value ending in 992.
    db.SetParam(TSQliteParam::Integer(":i", 9007199254740993));
    db.SetParam(TSQliteParam::Real(":r", 2.5));
    db.SetParam(TSQliteParam::Null(":n"));
    db.SetTextParam(":t", "text");
    db.SetRawParam(":raw", "raw");
    const auto table = db.Query("SELECT :i, typeof(:r) || ' ' || :r, typeof(:n), "
                                "typeof(:t) || ' ' || :t, typeof(:raw) || ' ' || :raw");
    EXPECT_EQ(table->Int64(0), 9007199254740993);
    EXPECT_EQ(table->Text(1), "real 2.5");
    EXPECT_EQ(table->Text(2), "null");
    EXPECT_EQ(table->Text(3), "text text");
    // Raw bytes are bound as text and not as a blob, so typeof answers text for both kinds.
    EXPECT_EQ(table->Text(4), "text raw");
}

TEST_F(SQLiteDatabaseTest, ParametersNotInTheStatementAreSkippedAndUnsetOnesAreNull) {
    db.SetTextParam(":absent", "ignored");
    db.SetTextParam(":a", "value");
    const auto table = db.Query("SELECT :a, :unset IS NULL");
    EXPECT_EQ(table->Text(0), "value");
    EXPECT_EQ(table->Int64(1), 1);
}

TEST_F(SQLiteDatabaseTest, ParametersBelongToExactlyTheNextStatement) {
    const std::vector<std::string> statements = {
        "INSERT INTO t VALUES (:a, 1)", // succeeds
        "SELEC :a",                     // fails to prepare
        "INSERT INTO t VALUES (:a, 2)", // fails to run: "first" is there already
        "",                             // nothing to prepare
    };
    db.SetTextParam(":a", "first");
    for (const auto& sql : statements) {
        SCOPED_TRACE(sql);
        // The result is dropped on purpose: whether the statement succeeds or fails, it must use
        // up the parameters.
        ErrorOf([&] { db.Execute(sql); });
        // This query would see a value left over by the statement before it, so NULL proves that
        // none was. The parameter is then set again for the next round.
        EXPECT_EQ(db.QueryInt64("SELECT :a IS NULL"), 1);
        db.SetTextParam(":a", "first");
    }
    // The last round leaves a value pending with no statement after it, which only ClearParams can
    // remove.
    db.ClearParams();
    EXPECT_EQ(db.QueryInt64("SELECT :a IS NULL"), 1);
    EXPECT_EQ(db.QueryText("SELECT group_concat(x) FROM t"), "first");
}

TEST_F(SQLiteDatabaseTest, TransactionStatementsLeaveTheParametersForTheNextStatement) {
    db.SetTextParam(":x", "kept");
    // Starting the transaction comes between setting :x and the insert that needs it, and must not
    // use it up.
    db.StartTransaction();
    db.Execute("INSERT INTO t VALUES (:x, 1)");
    db.CommitTransaction();
    EXPECT_EQ(db.QueryText("SELECT x FROM t"), "kept");
}

// --- text and bytes

TEST_F(SQLiteDatabaseTest, RawBytesKeepTheirZerosAndTextStopsAtTheFirst) {
    // The length is given because a constructor from the literal alone would stop at the first
    // zero and keep two bytes.
    const std::string bytes("ab\0cd\xff\0", 7);
    db.SetRawParam(":b", bytes);
    db.Execute("INSERT INTO t VALUES (:b, 1)");
    const auto table = db.Query("SELECT x, NULL, '' FROM t");
    EXPECT_EQ(table->RawText(0), bytes);
    EXPECT_EQ(table->Text(0), "ab");
    auto stream = table->RawStream(0);
    // One byte longer than the value, so that a stream giving too much would show in gcount as
    // well as one giving too little.
    std::string streamed(bytes.size() + 1, '?');
    stream.read(streamed.data(), static_cast<std::streamsize>(streamed.size()));
    streamed.resize(static_cast<std::size_t>(stream.gcount()));
    EXPECT_EQ(streamed, bytes) << "every byte, from the start";
    EXPECT_EQ(table->RawText(1), "");
    EXPECT_EQ(table->RawText(2), "");
    EXPECT_EQ(table->Text(1), "");
}

TEST_F(SQLiteDatabaseTest, ChineseTextIsStoredAsUtf8AndReadBackUnchanged) {
    const std::string name = "张三";
    db.SetTextParam(":text", name);
    db.SetRawParam(":raw", name);
    const auto table = db.Query("SELECT :text, hex(:text), length(:text), :raw, hex(:raw)");
    EXPECT_EQ(table->Text(0), name);
    // Three bytes for each of the two characters: E5BCA0 and E4B889.
    EXPECT_EQ(table->Text(1), "E5BCA0E4B889");
    EXPECT_EQ(table->Int64(2), 2) << "two characters, not six bytes";
    EXPECT_EQ(table->Text(3), name);
    EXPECT_EQ(table->Text(4), "E5BCA0E4B889");
}

// --- result tables

TEST_F(SQLiteDatabaseTest, TableStepsThroughItsRowsAndStaysAtTheEnd) {
    db.Execute("INSERT INTO t VALUES ('a', 1), ('b', 2)");
    const auto table = db.Query("SELECT x, n FROM t ORDER BY n");
    // Query already stands on the first row, so reading comes before the first MoveNext.
    ASSERT_FALSE(table->Eof());
    EXPECT_EQ(table->Text(0), "a");
    EXPECT_TRUE(table->MoveNext());
    EXPECT_EQ(table->Int64(1), 2);
    EXPECT_FALSE(table->MoveNext());
    EXPECT_TRUE(table->Eof());
    // SQLite restarts a finished statement when it is stepped again, so the table has to remember
    // its end and not step. RowsRead stays at 2 for the same reason.
    EXPECT_FALSE(table->MoveNext()) << "a finished statement must not start again";
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->RowsRead(), 2);
    EXPECT_EQ(table->Text(0), "") << "no current row";
}

TEST_F(SQLiteDatabaseTest, ColumnNamesAreUpperCasedAndFoundInAnyCase) {
    const auto table = db.Query("SELECT 'x' AS A0101, 'y' AS PersonName");
    EXPECT_EQ(table->ColumnCount(), 2);
    EXPECT_EQ(table->ColumnName(1), "PERSONNAME");
    for (const char* name : {"A0101", "a0101"}) {
        EXPECT_EQ(table->TextByName(name), "x") << name;
    }
    for (const char* name : {"personname", "PersonName", "PERSONNAME"}) {
        EXPECT_EQ(table->TextByName(name), "y") << name;
    }
}

TEST_F(SQLiteDatabaseTest, SingleValueQueriesGiveEmptyResultsWithoutRows) {
    // No row gives the same answer as a stored empty text or 0; a caller that must tell them apart
    // needs Query.
    EXPECT_EQ(db.QueryText("SELECT x FROM t"), "");
    EXPECT_EQ(db.QueryInt64("SELECT n FROM t"), 0);
    db.Execute("INSERT INTO t VALUES ('a', 7)");
    EXPECT_EQ(db.QueryText("SELECT x FROM t"), "a");
    EXPECT_EQ(db.QueryInt64("SELECT n FROM t"), 7);
}

TEST_F(SQLiteDatabaseTest, QueryColumnReplacesTheListByTheFirstColumn) {
    db.Execute("INSERT INTO t VALUES ('b', 2), ('a', 1), (NULL, 3)");
    std::vector<std::string> values = {"old"};
    db.QueryColumn("SELECT x, n FROM t ORDER BY n", values);
    // The NULL of the third row keeps its place as an empty text, so the list has one entry for
    // each row.
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b", ""}));
    db.QueryColumn("SELECT x FROM t WHERE 0", values);
    EXPECT_TRUE(values.empty());
}

// --- statements kept prepared

// A statement runs again from its kept preparation: with only the values given for that run, on
// the table as it is now, beside a table of the same text still open, and without keeping the
// lock of a table that was left before its last row.
TEST_F(SQLiteDatabaseTest, AStatementRunAgainStartsAfresh) {
    const std::string insert = "INSERT INTO t (x, n) VALUES (:x, :n)";
    db.SetTextParam(":x", "a");
    db.SetParam(TSQliteParam::Integer(":n", 1));
    db.Execute(insert);
    db.SetTextParam(":x", "b");
    // Only :x was set for this run, so n must be NULL and not the 1 of the first run. The check
    // needs ifnull because joining with NULL gives NULL, which group_concat leaves out.
    db.Execute(insert);
    EXPECT_EQ(db.QueryText("SELECT group_concat(x || '=' || ifnull(n, 'null')) FROM t"),
              "a=1,b=null");

    const std::string select = "SELECT x FROM t ORDER BY x";
    {
        // Both tables have the same text but need a statement each: moving inner to b must leave
        // outer on a.
        const auto outer = db.Query(select);
        const auto inner = db.Query(select);
        EXPECT_TRUE(inner->MoveNext());
        EXPECT_EQ(outer->Text(0), "a");
        EXPECT_EQ(inner->Text(0), "b");
    }

    // The returned table is destroyed at once. If its statement stayed active, its read lock would
    // block the insert of the other connection, and VACUUM refuses to run beside an active
    // statement.
    db.Query(select); // left on its first row
    TSQLiteDatabaseUtf other(dir / "test.db");
    other.Execute("INSERT INTO t VALUES ('c', 3)");
    db.Execute("VACUUM");

    db.Execute("DROP TABLE t");
    // The columns change places, so a kept statement that still used the old layout would put its
    // values into the wrong ones. It must be prepared again without the caller noticing.
    db.Execute("CREATE TABLE t (n INTEGER, x TEXT)");
    db.SetTextParam(":x", "d");
    db.SetParam(TSQliteParam::Integer(":n", 4));
    EXPECT_EQ(ErrorOf([&] { db.Execute(insert); }), std::nullopt);
    EXPECT_EQ(db.QueryText(select), "d");
    EXPECT_EQ(db.QueryInt64("SELECT n FROM t"), 4);
}

// --- transactions

TEST_F(SQLiteDatabaseTest, CommitKeepsAndRollbackUndoes) {
    db.StartTransaction();
    db.Execute("INSERT INTO t VALUES ('kept', 1)");
    db.CommitTransaction();
    // The empty first argument names no savepoint; IMMEDIATE takes the write lock at the start
    // instead of at the first write.
    db.StartTransaction("", "IMMEDIATE");
    db.Execute("INSERT INTO t VALUES ('undone', 2)");
    db.RollbackTransaction();
    EXPECT_EQ(db.QueryText("SELECT group_concat(x) FROM t"), "kept");
}

TEST_F(SQLiteDatabaseTest, RollbackToASavepointUndoesOnlyWhatFollowedIt) {
    db.StartTransaction();
    db.Execute("INSERT INTO t VALUES ('before', 1)");
    db.StartTransaction("sp");
    db.Execute("INSERT INTO t VALUES ('after', 2)");
    db.RollbackTransaction("sp");
    // In SQLite, rolling back to a savepoint undoes the work but keeps the savepoint, so it still
    // has to be released before the outer commit.
    db.CommitTransaction("sp");
    db.CommitTransaction();
    EXPECT_EQ(db.QueryText("SELECT group_concat(x) FROM t"), "before");
}

// --- copies of the database file

// A copy holds every committed row whatever the journal mode: in write-ahead-log mode the
// latest commits are still in the log, not in the file, so a copy of the file's bytes would
// miss them.
TEST_F(SQLiteDatabaseTest, CopyToTakesEveryCommitInEachJournalMode) {
    for (const std::string mode : {"delete", "truncate", "persist", "wal"}) {
        SCOPED_TRACE(mode);
        const std::filesystem::path file = dir / (mode + ".db");
        TSQLiteDatabaseUtf source(file);
        EXPECT_EQ(source.QueryText("PRAGMA journal_mode = " + mode), mode);
        // Without automatic checkpoints the commits stay in the log and do not move into the file
        // before the copy is made.
        source.QueryText("PRAGMA wal_autocheckpoint = 0");
        source.Execute("CREATE TABLE t (x TEXT)");
        source.Execute("INSERT INTO t VALUES ('committed')");
        source.StartTransaction();
        source.Execute("INSERT INTO t VALUES ('uncommitted')");
        // Copied in the middle of the connection's own transaction: the row inserted just before
        // must not be in the copy.
        source.CopyTo(dir / (mode + "-copy.db"));
        source.RollbackTransaction();
        TSQLiteDatabaseUtf copy(dir / (mode + "-copy.db"));
        EXPECT_EQ(copy.QueryText("SELECT group_concat(x) FROM t"), "committed");
    }
}

TEST_F(SQLiteDatabaseTest, CopyToTakesWhatIsCommittedAndCopyFromPutsItBack) {
    db.Execute("INSERT INTO t VALUES ('kept', 1)");
    db.StartTransaction();
    db.Execute("INSERT INTO t VALUES ('uncommitted', 2)");
    db.CopyTo(dir / "copy.db");
    db.RollbackTransaction();
    {
        TSQLiteDatabaseUtf copy(dir / "copy.db");
        EXPECT_EQ(copy.QueryText("SELECT group_concat(x) FROM t"), "kept");
    }
    db.Execute("INSERT INTO t VALUES ('later', 3)");
    db.StartTransaction();
    // An open transaction is refused first; after the rollback the same call works and removes the
    // later row, because the content is replaced as a whole and not merged.
    EXPECT_EQ(ErrorOf([&] { db.CopyFrom(dir / "copy.db"); }),
              "Cannot replace the database inside a transaction");
    db.RollbackTransaction();
    db.CopyFrom(dir / "copy.db");
    EXPECT_EQ(db.QueryText("SELECT group_concat(x) FROM t"), "kept");
}

TEST_F(SQLiteDatabaseTest, ACopyThatFailsLeavesTheDatabaseAsItWas) {
    db.Execute("INSERT INTO t VALUES ('kept', 1)");
    std::ofstream(dir / "not-a-database.db") << std::string(8192, 'x');
    const auto error = ErrorOf([&] { db.CopyFrom(dir / "not-a-database.db"); });
    ASSERT_TRUE(error.has_value());
    // The message must name the source file, since the database that is already open is not the
    // one at fault.
    EXPECT_NE(error->find("not-a-database.db"), std::string::npos) << *error;
    EXPECT_EQ(db.QueryText("SELECT group_concat(x) FROM t"), "kept");
    // A missing source must fail: if it were created as a new empty database, copying it would
    // wipe the existing rows.
    EXPECT_TRUE(ErrorOf([&] { db.CopyFrom(dir / "missing.db"); }).has_value());
    EXPECT_TRUE(ErrorOf([&] { db.CopyTo(dir / "missing" / "copy.db"); }).has_value());
    EXPECT_EQ(RowCount(), 1);
}

} // namespace
} // namespace osmir
