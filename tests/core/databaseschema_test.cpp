// The delivered database: a table for every set with a column for every declared field, the
// column types that keep codes and order sort numbers, the login row, and the build's rule.
#include "base/passwordhash.h"
#include "datamodule/databaseschema.h"
#include "datamodule/sortnumber.h"
#include "model/psnstru.h"
#include "sqlite/sqlitedatabaseutf.h"
#include "sqlite/sqlitetable.h"
#include "support/runcommand.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace osmir {
namespace {

// Column name to declared type of every table of the database.
std::map<std::string, std::map<std::string, std::string>> Columns(TSQLiteDatabase& database) {
    std::map<std::string, std::map<std::string, std::string>> columns;
    std::vector<std::string> tables;
    // The names are gathered into a vector first, so this query is finished before the queries for
    // each table start.
    database.QueryColumn("SELECT name FROM sqlite_master WHERE type = 'table'", tables);
    for (const auto& table : tables) {
        const auto info =
            database.Query("SELECT name, type FROM pragma_table_info('" + table + "')");
        for (; !info->Eof(); info->MoveNext()) {
            columns[table][info->Text(0)] = info->Text(1);
        }
    }
    return columns;
}

// SetCount does not include the organisation set, so it is added at the end, which is the one
// extra place reserved. The callers dereference every entry, so the schema must define that set.
std::vector<const TCommonStru*> AllSets(const TPsnStru& schema) {
    std::vector<const TCommonStru*> sets;
    sets.reserve(static_cast<std::size_t>(schema.SetCount()) + 1);
    for (int i = 0; i < schema.SetCount(); ++i) {
        sets.push_back(&schema.GetSet(i));
    }
    sets.push_back(schema.OrgSet());
    return sets;
}

// Each test gets its own program folder and the field definitions read from it, so changes to the
// database file do not reach another test.
class DeliveredDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        schema.LoadFromFile(folder.Paths().FieldDefinitionsFile(), PackageForm::Plain);
    }

    test::TempProgramFolder folder;
    TPsnStru schema;
};

TEST_F(DeliveredDatabase, BuiltDatabaseHasAColumnForEveryDeclaredField) {
    TSQLiteDatabaseUtf database(folder.Paths().DatabaseFile());
    const auto columns = Columns(database);
    ASSERT_NE(schema.OrgSet(), nullptr);
    ASSERT_GE(schema.SetCount(), 12);
    for (const TCommonStru* set : AllSets(schema)) {
        // Asserted before the lookup, because at() would end the test with an exception that does
        // not name the set.
        ASSERT_TRUE(columns.contains(set->SetCode())) << set->SetCode();
        const auto& table = columns.at(set->SetCode());
        // Equal counts together with the presence of every declared name below rule out surplus
        // columns too.
        EXPECT_EQ(table.size(), static_cast<std::size_t>(set->FieldCount())) << set->SetCode();
        for (int i = 0; i < set->FieldCount(); ++i) {
            const std::string& name = set->GetField(i).GetFieldName();
            ASSERT_TRUE(table.contains(name)) << set->SetCode() << "." << name;
            // Only the photo field is binary; every other column has to be TEXT so that codes keep
            // their leading zeros.
            const std::string expected = name == "A5701" ? "BLOB" : "TEXT";
            EXPECT_EQ(table.at(name), expected) << set->SetCode() << "." << name;
        }
    }
    EXPECT_EQ(columns.at("user_log").size(), 6u);
}

// Texts that a numeric column would turn into numbers ("01" into 1, "1e2" into 100), in every
// column of every set, and bytes with a NUL in the photo.
TEST_F(DeliveredDatabase, EveryColumnGivesBackExactlyWhatWasStored) {
    TSQLiteDatabaseUtf database(folder.Paths().DatabaseFile());
    // The values cover leading zeros, blanks on either side, signs, exponents, hexadecimal, the
    // empty text, and a number too large for 64 bits, which a numeric column would round.
    const std::vector<std::string> values = {"01",  "007", "2.50", " 5",   "5 ",
                                             "1e2", "+3",  "-0",   "1.0",  "0x10",
                                             "",    "10",  "9",    "张三", "99999999999999999999"};
    // The length has to be given: without it the string would end at the NUL, after two of the
    // eight bytes.
    const std::string photo("\xFF\xD8\x00\x01jpeg", 8);
    for (const TCommonStru* set : AllSets(schema)) {
        const std::string& table = set->SetCode();
        for (const std::string& value : values) {
            // Emptied for each value, so that the query below can only return the row just stored.
            database.Execute("DELETE FROM " + table);
            std::string names;
            std::string params;
            for (int i = 0; i < set->FieldCount(); ++i) {
                const std::string& name = set->GetField(i).GetFieldName();
                // Names and parameters are built in the same order, giving "A, B" beside ":A, :B",
                // so every value meets its own column.
                names += (i == 0 ? "" : ", ") + name;
                params += (i == 0 ? ":" : ", :") + name;
                if (name == "A5701") {
                    database.SetRawParam(":" + name, photo);
                } else {
                    database.SetTextParam(":" + name, value);
                }
            }
            std::string insert = "INSERT INTO " + table;
            insert.append(" (").append(names).append(") VALUES (").append(params).append(")");
            database.Execute(insert);
            const auto row = database.Query("SELECT * FROM " + table);
            ASSERT_FALSE(row->Eof());
            for (int c = 0; c < row->ColumnCount(); ++c) {
                // The photo is compared through RawText, matching the raw parameter it was stored
                // with, and the other columns through Text.
                const bool isPhoto = row->ColumnName(c) == "A5701";
                EXPECT_EQ(isPhoto ? row->RawText(c) : row->Text(c), isPhoto ? photo : value)
                    << table << "." << row->ColumnName(c);
            }
        }
    }
}

// Sort numbers order as numbers in the statements, then the texts that are no numbers, both in
// a database of these text columns and in one whose sort number columns were numeric.
TEST_F(DeliveredDatabase, SortNumbersCompareAsNumbersWhateverTheColumnType) {
    for (const char* type : {"TEXT", "INTEGER"}) {
        SCOPED_TRACE(type);
        // A new folder for each pass, so that the second column type does not meet the table of
        // the first.
        const test::TempDir dir;
        TSQLiteDatabaseUtf database(dir / "sort.db");
        database.Execute(std::string("CREATE TABLE B01 (B0111 TEXT, SORTID ") + type + ")");
        const std::vector<std::pair<const char*, const char*>> orgs = {
            {"a", "10"},   {"b", "9"},   {"c", "abc"}, {"d", ""},
            {"e", "2.50"}, {"f", "007"}, {"g", "1e2"}};
        for (const auto& [code, sortId] : orgs) {
            database.SetTextParam(":code", code);
            database.SetTextParam(":sort", sortId);
            database.Execute("INSERT INTO B01 (B0111, SORTID) VALUES (:code, :sort)");
        }
        std::vector<std::string> codes;
        database.QueryColumn("SELECT B0111 FROM B01 ORDER BY " + SortNumberOf("SORTID"), codes);
        // The order is 2.50, 007, 9, 10, 1e2, then the empty text and "abc". Compared as text,
        // "10" would come before "9". The place of "1e2" before the empty text shows that it
        // counts as 100.
        EXPECT_EQ(codes, (std::vector<std::string>{"e", "f", "b", "a", "g", "d", "c"}));
        // Leaves 2.50, 007, 9 and 10, whose greatest is 10, so the next number is 11. A comparison
        // of texts would take "9" as the greatest, and keeping "1e2" would give 101.
        database.Execute("DELETE FROM B01 WHERE B0111 IN ('c', 'd', 'g')");
        EXPECT_EQ(database.QueryInt64("SELECT max(" + SortNumberOf("SORTID") + ") + 1 FROM B01"),
                  11);
    }
}

TEST_F(DeliveredDatabase, QueriedColumnsAreIndexed) {
    TSQLiteDatabaseUtf database(folder.Paths().DatabaseFile());
    std::vector<std::string> indexed;
    // Joins each index with the columns it covers, giving entries such as "IX_A02_A0201.A0201". An
    // index over several columns gives one entry for each.
    database.QueryColumn("SELECT m.name || '.' || i.name FROM sqlite_master m, "
                         "pragma_index_info(m.name) i WHERE m.type = 'index'",
                         indexed);
    const std::set<std::string> have(indexed.begin(), indexed.end());
    // Only these entries have to exist; further indexes do not fail the test.
    for (const char* wanted : {"IX_A02_A0201.A0201", "IX_A02_A0278.A0278", "IX_B01_B0121.B0121",
                               "IX_A01_A0101.A0101", "IX_A01_A0101A.A0101A", "IX_A01_A0184.A0184",
                               "IX_A60_A0000.A0000", "IX_A57_A0000.A0000"}) {
        EXPECT_TRUE(have.contains(wanted)) << wanted;
    }
}

TEST_F(DeliveredDatabase, AdminRowHoldsTheHashedInitialPassword) {
    const auto file = folder.Dir() / "fresh.db";
    // The password mixes Chinese characters with a blank, so hashing and comparing must agree on
    // more than plain letters.
    CreateDatabaseFromSchema(file, schema, "初始 password");
    TSQLiteDatabaseUtf database(file);
    const std::string stored =
        database.QueryText("SELECT spassword FROM user_log WHERE sname = 'admin'");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(PasswordMatches(stored, "初始 password"));
    // Needs no condition, because the login row is the only one, as the count below confirms.
    EXPECT_EQ(database.QueryText("SELECT LINKPERSON FROM user_log"), "0");
    EXPECT_EQ(database.QueryInt64("SELECT count(*) FROM user_log"), 1);
}

TEST_F(DeliveredDatabase, ExistingFileIsNeverTouched) {
    const auto file = folder.Dir() / "kept.db";
    CreateDatabaseFromSchema(file, schema, "");
    {
        // The inner block closes this connection before creation is tried again on the same file.
        TSQLiteDatabaseUtf database(file);
        database.Execute("INSERT INTO A01 (A0000, A0101) VALUES ('P1', '张三')");
    }
    EXPECT_THROW(CreateDatabaseFromSchema(file, schema, ""), std::runtime_error);
    TSQLiteDatabaseUtf database(file);
    EXPECT_EQ(database.QueryText("SELECT A0101 FROM A01"), "张三");
}

TEST_F(DeliveredDatabase, FailedCreationLeavesNoFile) {
    const auto file = folder.Dir() / "missing-folder" / "new.db";
    // The parent folder does not exist, so the file cannot be opened. The kind of exception is
    // left open here, unlike for the empty schema below.
    EXPECT_ANY_THROW(CreateDatabaseFromSchema(file, schema, ""));
    EXPECT_FALSE(std::filesystem::exists(file));
    const TPsnStru empty;
    EXPECT_THROW(CreateDatabaseFromSchema(folder.Dir() / "empty.db", empty, ""),
                 std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder.Dir() / "empty.db"));
}

// A process killed inside a transaction leaves its rollback journal beside the database. Should
// the database then go, a new one made under its name must not take that journal for its own:
// rolled back into the new file, it would write the old pages over it.
TEST_F(DeliveredDatabase, AJournalLeftBehindByAVanishedDatabaseIsNotAppliedToANewOne) {
    const auto file = folder.Dir() / "vanished.db";
    // SQLite finds a rollback journal by this name alone, the database's path with "-journal"
    // added.
    const std::filesystem::path journal = file.string() + "-journal";
    const auto leftover = folder.Dir() / "leftover-journal";
    CreateDatabaseFromSchema(file, schema, "");
    {
        TSQLiteDatabaseUtf database(file);
        // These 500 rows are committed first, so that the later update has existing pages whose
        // old content must go into the journal.
        database.StartTransaction();
        for (int i = 0; i < 500; ++i) {
            database.SetTextParam(":A0000", "P" + std::to_string(i));
            database.Execute("INSERT INTO A01 (A0000, A0101) VALUES (:A0000, '张三丰')");
        }
        database.CommitTransaction();
        // A small cache makes the changes reach the file before the commit, behind the journal.
        database.Execute("PRAGMA cache_size = 2");
        database.StartTransaction();
        database.Execute("UPDATE A01 SET A0101 = '李四'");
        // Without a journal on disk there would be nothing to copy and the test would prove
        // nothing. The copy must be made inside this block, because closing the database rolls the
        // open transaction back and removes the journal.
        ASSERT_TRUE(std::filesystem::exists(journal));
        std::filesystem::copy_file(journal, leftover); // what a kill would leave
    }
    std::filesystem::remove(file);
    // Puts the copy back under the journal's name once the database is gone, which is the state
    // that creation has to cope with.
    std::filesystem::rename(leftover, journal);

    CreateDatabaseFromSchema(file, schema, "");
    TSQLiteDatabaseUtf database(file);
    EXPECT_EQ(database.QueryText("PRAGMA integrity_check"), "ok");
    // Any of the 500 old rows here would mean that the old journal had been played into the new
    // file.
    EXPECT_EQ(database.QueryInt64("SELECT count(*) FROM A01"), 0);
    EXPECT_EQ(database.QueryInt64("SELECT count(*) FROM user_log"), 1);
}

TEST_F(DeliveredDatabase, CreateDbCommandMakesAMissingFileAndKeepsAnExistingOne) {
    // The paths stand in single quotes because the whole text goes through a shell, where a blank
    // would otherwise split them.
    const std::string osmirctl =
        std::string(OSMIR_OSMIRCTL) + " --home '" + folder.Dir().string() + "' create-db ";
    const auto file = folder.Dir() / "cli.db";
    // The variable is set for this one command only, so the later runs do not receive the
    // password. Error output is merged in, to be shown if the exit code is not 0.
    const auto made = test::RunShell("OSMIR_INITIAL_PASSWORD=s3cret " + osmirctl + "'" +
                                     file.string() + "' 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    {
        TSQLiteDatabaseUtf database(file);
        EXPECT_TRUE(PasswordMatches(
            database.QueryText("SELECT spassword FROM user_log WHERE sname = 'admin'"), "s3cret"));
        // A marker row: it would be gone at the end if either of the two later runs had created
        // the file anew.
        database.Execute("INSERT INTO A01 (A0000) VALUES ('kept')");
    }
    // With --keep-existing an existing file counts as success; without it the same call has to
    // fail. Both must leave the content alone.
    EXPECT_EQ(test::RunShell(osmirctl + "--keep-existing '" + file.string() + "'").exitCode, 0);
    EXPECT_NE(test::RunShell(osmirctl + "'" + file.string() + "' 2>/dev/null").exitCode, 0);
    TSQLiteDatabaseUtf database(file);
    EXPECT_EQ(database.QueryText("SELECT A0000 FROM A01"), "kept");
}

} // namespace
} // namespace osmir
