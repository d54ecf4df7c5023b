// The synthetic data the benchmarks and robustness tests stand on: the same seed gives the same
// database, and what it holds would pass the program's own rules (codes from the code tables,
// the organisation code rules, valid identity numbers, dates in their order, one principal post
// and one highest education per serving person).
#include "base/datehelper.h"
#include "base/pinyin.h"
#include "identitynumber.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "sqlite/sqlitetable.h"
#include "support/osmirctl.h"
#include "support/scratchdatabase.h"
#include "syntheticdata.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace osmir {
namespace {

using synthetic::SyntheticData;
using synthetic::SyntheticOptions;
using test::ScratchDatabase;
using test::TempProgramFolder;
using Row = std::map<std::string, std::string>;

// Generates persons and organisations from a seed, writes them to a database and reads them back
// with SQL to check the rules such data must keep. SyntheticFolder ties the steps together: it
// makes a temporary folder, generates the data, fixes the clock and fills the folder's database,
// which the tests then query through Select or compare through Dump. The command tests instead run
// osmir_synth as a process and pass its packages on to osmirctl. Generator and clock share the
// fixed day below, so that "past" means the same to both.
constexpr CivilDate kToday{2025, 12, 31};

// The photo share and size are relied on further down, where 400 persons must give 100 photos of
// 3000 bytes each. The arguments allow a tree without persons, as in Options(5, 0).
SyntheticOptions Options(std::uint32_t seed, int persons = 400, int units = 80) {
    SyntheticOptions options;
    options.seed = seed;
    options.persons = persons;
    options.units = units;
    options.person.photoShare = 0.25;
    options.person.photoBytes = 3000;
    options.person.today = kToday;
    return options;
}

// Reads the whole result into memory, each row as a map from column name to raw text. A computed
// column therefore needs an alias to be found, as in "as D", and of two columns with the same name
// only the later value would remain.
std::vector<Row> Rows(TSQLiteDatabase& database, const std::string& sql) {
    std::vector<Row> rows;
    for (const auto cursor = database.Query(sql); !cursor->Eof(); cursor->MoveNext()) {
        Row row;
        for (int c = 0; c < cursor->ColumnCount(); ++c) {
            row[cursor->ColumnName(c)] = cursor->RawText(c);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A program folder whose database holds synthetic data.
class SyntheticFolder {
public:
    explicit SyntheticFolder(const SyntheticOptions& options)
        : data_(options, folder_.Paths().CodeTableFile()) {
        // The clock stays fixed after the writing too, so that a test checking dates against today
        // judges them by the day they were generated for.
        Clock::SetFixedToday(kToday);
        synthetic::WriteSyntheticDatabase(data_, db_.Module(), CurrentPsnStru());
    }
    // The fixed day is not counted per folder: the first folder destroyed lifts it for the others
    // as well.
    ~SyntheticFolder() { Clock::SetFixedToday(std::nullopt); }

    TSQLiteDatabase& Database() { return db_.Database(); }
    const SyntheticData& Data() const { return data_; }
    TdtmSQL& Module() { return db_.Module(); }
    // user_log is left out, so two dumps compare the data and not the log.
    std::string Dump() { return test::DumpDatabase(Database(), {"user_log"}); }
    std::vector<Row> Select(const std::string& sql) { return Rows(Database(), sql); }

private:
    // The order of these members matters, as they are built from top to bottom: the database file
    // lies in the folder, and the data reads its codes from the folder's code table file.
    TempProgramFolder folder_;
    ScratchDatabase db_{folder_.Paths().DatabaseFile()};
    SyntheticData data_;
};

TEST(SyntheticDataTest, TheSameSeedGivesTheSameDatabaseAnotherSeedAnother) {
    SyntheticFolder first(Options(5));
    SyntheticFolder again(Options(5));
    SyntheticFolder other(Options(6));
    EXPECT_EQ(first.Dump(), again.Dump());
    EXPECT_NE(first.Dump(), other.Dump());
    // The tree depends on the seed and the number of units alone.
    SyntheticFolder treeOnly(Options(5, 0));
    // Tables to leave out of the dump, because they may differ between 400 persons and none.
    // Whatever remains, the tree in B01 included, has to be equal.
    const std::vector<std::string> persons = {"user_log", "A01",   "A02", "A06", "A08",
                                              "A11",      "A14Z3", "A29", "A31", "A37",
                                              "A57",      "A60",   "A61"};
    EXPECT_EQ(test::DumpDatabase(first.Database(), persons),
              test::DumpDatabase(treeOnly.Database(), persons));
}

TEST(SyntheticDataTest, IdentityCheckCharactersFollowTheStandard) {
    // The worked examples of the standard and of the civil registration rules.
    EXPECT_EQ(synthetic::IdentityCheckCharacter("11010519491231002"), 'X');
    // The weighted sum of the digits is 195, which leaves 8 when divided by 11, and 8 is written
    // as 4. The number before it sums to 167 and leaves 2, written as X.
    EXPECT_EQ(synthetic::IdentityCheckCharacter("44052418800101001"), '4');
    // The last argument is filled up to three digits: 110105, 19491231 and 002 make the 17 digits
    // that the check character follows.
    EXPECT_EQ(synthetic::IdentityNumber("110105", "19491231", 2), "11010519491231002X");
    // A region of five digits or a sequence number of four would change the length and shift the
    // later positions, so both are refused.
    EXPECT_THROW(synthetic::IdentityNumber("11010", "19491231", 2), std::invalid_argument);
    EXPECT_THROW(synthetic::IdentityNumber("110105", "19491231", 1000), std::invalid_argument);
}

TEST(SyntheticDataTest, IdentityNumbersAreValidUniqueAndAgreeWithBirthAndSex) {
    SyntheticFolder folder(Options(11, 1500));
    std::set<std::string> seen;
    for (const Row& person : folder.Select("select A0184, A0107, A0104 from A01")) {
        const std::string& number = person.at("A0184");
        ASSERT_EQ(number.size(), 18u) << number;
        EXPECT_EQ(number[17], synthetic::IdentityCheckCharacter(number.substr(0, 17))) << number;
        // Positions count from 0: 6 to 13 hold the birth date, 16 the last sequence digit and 17
        // the check character. In 11010519491231002X the digit at 16 is 2, which is even, so A0104
        // must be something other than 1.
        EXPECT_EQ(number.substr(6, 8), person.at("A0107")) << number;
        const bool odd = (number[16] - '0') % 2 == 1;
        EXPECT_EQ(odd, person.at("A0104") == "1") << number;
        // insert reports false in `second` when the number is already in the set.
        EXPECT_TRUE(seen.insert(number).second) << "twice: " << number;
    }
    EXPECT_EQ(seen.size(), 1500u);
}

TEST(SyntheticDataTest, EveryDateIsARealPastDayAndCareersRunInOrder) {
    SyntheticFolder folder(Options(12));
    int dates = 0;
    // The date columns come from the field definitions and not from a list here, so a date field
    // added to a set is checked without touching this test.
    for (int s = 0; s < CurrentPsnStru().SetCount(); ++s) {
        const TCommonStru& set = CurrentPsnStru().GetSet(s);
        for (int f = 0; f < set.FieldCount(); ++f) {
            const TFieldInfo& field = set.GetField(f);
            if (field.GetDataType() != TDataType::atdat) {
                continue;
            }
            for (const Row& row :
                 folder.Select("select " + field.GetFieldName() + " as D from " + set.SetCode())) {
                if (!row.at("D").empty()) {
                    ++dates;
                    // The time of the last change is today; everything else lies before it.
                    const int expected = field.GetFieldName() == "XGSJ" ? 1 : 0;
                    EXPECT_EQ(TDateHelper::CheckPastDate(row.at("D"), false), expected)
                        << set.SetCode() << "." << field.GetFieldName() << " " << row.at("D");
                }
            }
        }
    }
    // Guards against an empty run: if no field or row were matched, the checks above would pass
    // without having compared anything. It asks for more than ten filled dates per person on
    // average.
    EXPECT_GT(dates, 400 * 10);
    // The join gives one row per post, so each post of a person is compared with that person's own
    // dates.
    for (const Row& row : folder.Select(
             "select A01.A0107, A01.A0134, A0243, A0265 from A01 join A02 using (A0000)")) {
        // Dates are compared as text, which follows time because the year comes first, then month
        // and day.
        EXPECT_LT(row.at("A0107"), row.at("A0134"));
        EXPECT_LE(row.at("A0134"), row.at("A0243"));
        // An empty end date has to be skipped, since empty text sorts before every date and would
        // fail the comparison.
        if (!row.at("A0265").empty()) {
            EXPECT_LE(row.at("A0243"), row.at("A0265"));
        }
    }
    for (const Row& row : folder.Select("select A01.A0107, A01.A0134, A0804, A0807, A0837 "
                                        "from A01 join A08 using (A0000)")) {
        EXPECT_LT(row.at("A0107"), row.at("A0804"));
        EXPECT_LT(row.at("A0804"), row.at("A0807"));
        if (row.at("A0837") == "1") { // full-time schooling ends before work begins
            EXPECT_LT(row.at("A0807"), row.at("A0134"));
        }
    }
}

TEST(SyntheticDataTest, EveryCodeIsAChoosableCodeOfItsTable) {
    SyntheticFolder folder(Options(13));
    TOpenCodeStru tables;
    tables.LoadFixedTables(AppPaths(test::BuiltProgramDir()).CodeTableFile());
    // Organisation codes are rows of B01 and not entries of a fixed code table, so fields that
    // refer to the organisation table are checked against this set.
    std::set<std::string> units;
    for (const Row& unit : folder.Select("select B0111 from B01")) {
        units.insert(unit.at("B0111"));
    }
    // The organisation set is put in by itself, ahead of the sets that SetCount covers, so its
    // code fields are checked as well.
    std::vector<const TCommonStru*> sets = {CurrentPsnStru().OrgSet()};
    for (int s = 0; s < CurrentPsnStru().SetCount(); ++s) {
        sets.push_back(&CurrentPsnStru().GetSet(s));
    }
    int checked = 0;
    for (const TCommonStru* set : sets) {
        for (int f = 0; f < set->FieldCount(); ++f) {
            const TFieldInfo& field = set->GetField(f);
            if (field.GetDataType() != TDataType::atcod) {
                continue;
            }
            const std::string table = field.GetCodeTable();
            // With distinct, each code is looked up once per field however many rows use it.
            for (const Row& row : folder.Select("select distinct " + field.GetFieldName() +
                                                " as C from " + set->SetCode())) {
                const std::string& code = row.at("C");
                // An empty value means that no code was entered, which is allowed and not counted.
                if (code.empty()) {
                    continue;
                }
                ++checked;
                if (table == TOpenCodeStru::kOrgTableName) {
                    EXPECT_TRUE(units.contains(code)) << field.GetFieldName() << " " << code;
                    continue;
                }
                const TNodeInfos* node =
                    tables.GetTable(table, "", TableReload::Keep)->FindNode(code);
                // Stops the test here, as the next line reads through the pointer.
                ASSERT_NE(node, nullptr) << field.GetFieldName() << " " << table << " " << code;
                // Being in the table is not enough: an entry may exist there without being open to
                // choice.
                EXPECT_EQ(node->GetCanChoose(), "1") << table << " " << code;
            }
        }
    }
    // Makes sure that the loops really met codes to check.
    EXPECT_GT(checked, 200);
}

TEST(SyntheticDataTest, TheTreeFollowsTheOrganisationCodeRules) {
    SyntheticFolder folder(Options(14, 0, 400));
    std::map<std::string, Row> units;
    for (Row& unit : folder.Select("select * from B01")) {
        units[unit.at("B0111")] = unit;
    }
    ASSERT_EQ(units.size(), 400u);
    std::map<std::string, std::set<std::string>> siblingNames;
    // Names and sort numbers need to be unique only among units of the same parent, hence one set
    // per parent code.
    std::map<std::string, std::set<int>> siblingSorts;
    for (const auto& [code, unit] : units) {
        const std::string& parent = unit.at("B0121");
        const std::string& kind = unit.at("B0194");
        EXPECT_THAT(kind, testing::AnyOf("1", "2", "3"));
        EXPECT_EQ(unit.at("B0104"), GetPinyinInitials(unit.at("B0101")));
        // Only the root may lack a parent. Codes are the keys of the map, so demanding 001.001
        // here lets exactly one such unit pass.
        if (parent.empty()) {
            EXPECT_EQ(code, "001.001");
            EXPECT_EQ(kind, "1");
            continue;
        }
        // Has to stop the test on failure, because units.at(parent) below would throw for an
        // unknown parent.
        ASSERT_TRUE(units.contains(parent)) << code;
        // A child's code is its parent's code, a dot and three digits: 001.001.007 would lie below
        // 001.001.
        EXPECT_THAT(code, testing::MatchesRegex(parent + "\\.[0-9][0-9][0-9]"));
        // Below an internal department there are internal departments only.
        if (units.at(parent).at("B0194") == "2") {
            EXPECT_EQ(kind, "2") << code;
        }
        EXPECT_TRUE(siblingNames[parent].insert(unit.at("B0101")).second) << code;
        EXPECT_TRUE(siblingSorts[parent].insert(std::stoi(unit.at("SORTID"))).second) << code;
    }
    for (const auto& [parent, sorts] : siblingSorts) {
        // The numbers within a set are distinct, so a smallest of 1 and a largest equal to the
        // count mean that they run from 1 without a gap: three siblings have 1, 2 and 3.
        EXPECT_EQ(*sorts.begin(), 1) << parent;
        EXPECT_EQ(*sorts.rbegin(), static_cast<int>(sorts.size())) << parent;
    }
}

TEST(SyntheticDataTest, PersonsHoldTheRecordsTheListingsAndFormsRelyOn) {
    SyntheticFolder folder(Options(15));
    int serving = 0;
    int retired = 0;
    for (const Row& person : folder.Select("select * from A01")) {
        const std::string& key = person.at("A0000");
        EXPECT_EQ(person.at("A0101A"), GetPinyinInitials(person.at("A0101")));
        // Three queries per person: posts with both A0278 and A0295 set, posts with A0278 set in
        // units whose B0194 is not 3, and the education records marked by A0834.
        const auto principal = folder.Select(
            "select A0201, A0221 from A02 where A0278 = '1' and A0295 = '1' and A0000 = '" + key +
            "'");
        const auto current = folder.Select("select A0201 from A02 join B01 on B0111 = A0201 "
                                           "where A0278 = '1' and B0194 <> '3' and A0000 = '" +
                                           key + "'");
        const auto highest =
            folder.Select("select A0801A from A08 where A0834 = '1' and A0000 = '" + key + "'");
        // This holds for serving and retired persons alike, so it stands before the two are told
        // apart.
        ASSERT_EQ(highest.size(), 1u) << key;
        if (person.at("A0163") == "1") {
            ++serving;
            // front() on an empty result would be undefined, so the test must stop here if the
            // count is wrong.
            ASSERT_EQ(principal.size(), 1u) << key;
            // The person's own row repeats the unit and A0221 of the principal post, and the two
            // copies have to agree.
            EXPECT_EQ(principal.front().at("A0201"), person.at("A0195"));
            EXPECT_EQ(principal.front().at("A0221"), person.at("A0148"));
            EXPECT_FALSE(current.empty());
            EXPECT_EQ(test::CountRows(folder.Database(), "A31", key), 0);
        } else {
            // Everyone else must have A0163 equal to 2, no post still marked by A0278 in such a
            // unit, and exactly one row in A31, where a serving person has none.
            ++retired;
            EXPECT_EQ(person.at("A0163"), "2");
            EXPECT_TRUE(principal.empty()) << key;
            EXPECT_TRUE(current.empty()) << key;
            EXPECT_EQ(test::CountRows(folder.Database(), "A31", key), 1);
        }
    }
    EXPECT_EQ(serving + retired, 400);
    // With nobody retired, the second branch would never have been tested.
    EXPECT_GT(retired, 0);
    const auto photos = folder.Select("select A5701 from A57");
    EXPECT_EQ(photos.size(), 100u); // a quarter of 400
    for (const Row& photo : photos) {
        ASSERT_EQ(photo.at("A5701").size(), 3000u);
        EXPECT_EQ(photo.at("A5701").substr(0, 2), "\xFF\xD8");
    }
    // Every row key is a fresh 36-character key.
    for (const auto& [table, key] : std::map<std::string, std::string>{
             {"A02", "A0200"}, {"A08", "A0800"}, {"A60", "A6000"}, {"A61", "A6100"}}) {
        // NOLINTBEGIN(performance-inefficient-string-concatenation): four small queries
        const auto keys = folder.Select("select count(distinct " + key + ") as N, count(*) as " +
                                        "M, min(length(" + key + ")) as L from " + table);
        // NOLINTEND(performance-inefficient-string-concatenation)
        EXPECT_EQ(keys.front().at("N"), keys.front().at("M")) << table;
        EXPECT_EQ(keys.front().at("L"), "36") << table;
    }
}

TEST(SyntheticDataTest, ADatabaseThatHoldsDataIsRefused) {
    SyntheticFolder folder(Options(16, 20, 10));
    // Comparing the dumps shows that the refusal comes before anything is changed. The folder's
    // constructor has already filled the database, so the writing below is a second one.
    const std::string before = folder.Dump();
    EXPECT_THROW(
        synthetic::WriteSyntheticDatabase(folder.Data(), folder.Module(), CurrentPsnStru()),
        std::runtime_error);
    EXPECT_EQ(folder.Dump(), before);
}

TEST(SyntheticDataTest, MorePersonsThanDistinctIdentityNumbersAreRefused) {
    const auto codeTables = AppPaths(test::BuiltProgramDir()).CodeTableFile();
    const SyntheticData data(Options(17, 0, 10), codeTables);
    // The limit can be asked of data made for no persons at all, which spares generating that many
    // just to reach it.
    const int most = data.Persons().MostPersons();
    EXPECT_GT(most, 100'000);
    // One person above the limit is refused when the data is constructed, before any database is
    // involved.
    EXPECT_THROW(SyntheticData(Options(17, most + 1, 10), codeTables), std::invalid_argument);
    TPackageDocuments documents(AppPaths(test::BuiltProgramDir()).FieldDefinitionsFile());
    // Persons are numbered from 0, so the limit itself is the first number out of range.
    EXPECT_THROW(data.Persons().Append(most, documents.Working), std::out_of_range);
}

TEST(SyntheticDataCommandTest, WritesPackagesThatRestoreAndReceive) {
    const TempProgramFolder source;
    const TempProgramFolder restored;
    const TempProgramFolder received;
    const test::TempDir packages;
    const auto backup = packages / "all.vqdb";
    const auto report = packages / "all.vqup";
    // The trailing space lets further options be appended, and both runs of the command below
    // share seed and number of units.
    const std::string synth = std::string(OSMIR_SYNTH) + " --persons 30 --units 20 --seed 9 ";
    const auto made =
        test::RunShell(synth + "--home " + test::Quoted(source.Dir()) + " --backup " +
                       test::Quoted(backup) + " --report " + test::Quoted(report) + " 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_THAT(made.output, testing::HasSubstr("20 organisations, 30 persons"));

    const auto restore =
        test::RunOsmirctl("restore " + test::Quoted(backup) + " --yes", restored.Dir());
    ASSERT_EQ(restore.exitCode, 0) << restore.output;
    // A database with the same tree and nobody in it receives every person of the report.
    const auto tree = test::RunShell(synth + "--persons 0 --home " + test::Quoted(received.Dir()));
    ASSERT_EQ(tree.exitCode, 0) << tree.output;
    const auto receive =
        test::RunOsmirctl("receive " + test::Quoted(report) + " --yes", received.Dir());
    ASSERT_EQ(receive.exitCode, 0) << receive.output;
    // Restoring a backup and receiving a report must end with the same counts, though the first
    // started without the tree and the second with it.
    for (const TempProgramFolder* folder : {&restored, &received}) {
        TSQLiteDatabase database(folder->Paths().DatabaseFile());
        EXPECT_EQ(database.QueryInt64("select count(*) from A01"), 30);
        EXPECT_EQ(database.QueryInt64("select count(*) from B01"), 20);
    }
}

TEST(SyntheticDataCommandTest, RefusesBadOptions) {
    const TempProgramFolder folder;
    // The last entry leaves out the value: the redirection after it is taken by the shell and
    // never reaches the program. Its output is merged because the usage text may go to the error
    // stream here.
    for (const std::string options :
         {"--persons -1", "--persons 12x", "--persons 300000", "--photos 1.5", "--units 0",
          "--today 20251301", "--colour red", "--persons"}) {
        const auto run = test::RunShell(std::string(OSMIR_SYNTH) + " --home " +
                                        test::Quoted(folder.Dir()) + " " + options + " 2>&1");
        EXPECT_EQ(run.exitCode, 2) << options << "\n" << run.output;
        EXPECT_THAT(run.output, testing::HasSubstr("usage: osmir_synth")) << options;
    }
    // The options are valid here, but --home is missing, which counts as wrong usage too.
    EXPECT_EQ(test::RunShell(std::string(OSMIR_SYNTH) + " --persons 1 2>&1").exitCode, 2);
}

TEST(SyntheticDataCommandTest, HelpPrintsTheUsageAndSucceeds) {
    // The error stream is thrown away, so the usage text must come on standard output when it was
    // asked for.
    const auto run = test::RunShell(std::string(OSMIR_SYNTH) + " --help 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.output, testing::HasSubstr("usage: osmir_synth --home DIR"));
}

} // namespace
} // namespace osmir
