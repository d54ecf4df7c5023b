// The data module on a real database: sets saved and loaded, the length check, deleting persons,
// organisation codes and sort numbers, identity cards, passwords, receiving a package, clearing
// the data, the package header, and the names that reach SQL text.
#include "base/passwordhash.h"
#include "base/stringhelper.h"
#include "base/textcodec.h"
#include "datamodule/dtmsql.h"
#include "datamodule/fieldlengtherror.h"
#include "datamodule/orgcode.h"
#include "datamodule/schemamismatcherror.h"
#include "model/currentpsnstru.h"
#include "model/importmodescope.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "sqlite/sqliteexception.h"
#include "support/documentrows.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

namespace osmir {
namespace {

using test::ClearDocument;
using test::CountRows;
using test::InsertRow;
using test::Rows;
using test::SortedRows;
using test::TRowValues;

// The definitions come from the built program's directory. A document loaded from them has the
// sets and fields of the local schema.
std::filesystem::path FieldDefinitions() {
    return AppPaths(test::BuiltProgramDir()).FieldDefinitionsFile();
}

// The organisation set has its own accessor, the other sets are found by code. A wrong code throws
// with the code in the message instead of giving the caller a null pointer. The reference points
// into the document and is valid only as long as that set is.
TCommonStru& SetOf(TPsnStru& document, std::string_view code) {
    TCommonStru* set = code == "B01" ? document.OrgSet() : document.FindSet(code);
    if (set == nullptr) {
        throw std::runtime_error("no set " + std::string(code));
    }
    return *set;
}

// SavePerson and LoadPerson take no document; they work on this shared one, so a test fills it
// before a save and reads it after a load.
TCommonStru& Current(std::string_view code) {
    return SetOf(CurrentPsnStru(), code);
}

// Appends a posted row with the given values; the other fields stay empty.
void AddRow(TCommonStru& set, const TRowValues& values) {
    set.Append();
    for (const auto& [field, value] : values) {
        set.FieldByName(field).SetValue(value);
    }
    // Without this the row would count as still being edited, and a save writes posted rows only.
    set.PostRow();
}

// A value of the field that fits its length: Chinese text where there is room for it, digits
// without leading zeros (sort number columns keep numbers) elsewhere, bytes with a zero byte for
// the photo, the person for the person key and a fresh key for a row key.
std::string SampleValue(const TCommonStru& set, int field, const std::string& person, int row) {
    const TFieldInfo& info = set.GetField(field);
    // Tested before the row key: in a set whose first field is the person key, that field must
    // hold the person and not a fresh key.
    if (info.GetFieldName() == kPersonKey) {
        return person;
    }
    if (field == 0) {
        return TStringHelper::NewId();
    }
    if (info.GetDataType() == TDataType::atblb) {
        // The explicit length of 8 keeps the zero byte and what follows it; built from the literal
        // alone, the string would end after two bytes. The appended digit makes the photo differ
        // from row to row.
        return std::string("\xFF\xD8\0photo", 8) + static_cast<char>('0' + row);
    }
    // The character counts two GBK bytes. Field 12 in row 0 gives "值120", five bytes, which goes
    // into a field of length 5 but not into one of length 4.
    std::string text = "值" + std::to_string(field) + std::to_string(row);
    if (GbkByteLength(text) <= static_cast<std::size_t>(info.GetMaxLength())) {
        return text;
    }
    // Gives one digit from 1 to 9, so it fits a single character and has no leading zero. For
    // field 12 in row 0 that is 12 % 9 + 1 = 4.
    return std::to_string((field + row) % 9 + 1);
}

// Fills every set of the document for the person, two rows in the sets of many rows; returns
// the rows of every set by set code.
std::map<std::string, Rows> FillEverySet(TPsnStru& document, const std::string& person) {
    std::map<std::string, Rows> rows;
    for (int i = 0; i < document.SetCount(); ++i) {
        TCommonStru& set = document.GetSet(i);
        // Where the person key is the first field, it is the row key as well, so a person can have
        // one row there. Other sets get two, to show that rows are kept apart.
        const int count = set.GetField(0).GetFieldName() == kPersonKey ? 1 : 2;
        for (int r = 0; r < count; ++r) {
            set.Append();
            for (int f = 0; f < set.FieldCount(); ++f) {
                set.GetField(f).SetValue(SampleValue(set, f, person, r));
            }
            set.PostRow();
        }
        // Sorted, so that the comparison after a load does not depend on the order in which the
        // rows come back.
        rows[set.SetCode()] = SortedRows(set);
    }
    return rows;
}

// The test framework builds a new fixture for every test, so each starts with its own scratch
// database. The current document is not part of the fixture, which is why the helpers and tests
// clear it themselves.
class DataModule : public ::testing::Test {
protected:
    TdtmSQL& Module() { return db.Module(); }
    TSQLiteDatabase& Database() { return db.Database(); }

    // Starts from an empty document, saves one base row and, if given, one post, and returns the
    // key found in the document after the save. The rows stay in the document, so a test can go on
    // editing them.
    std::string SavedPerson(const TRowValues& base, const TRowValues& post = {}) {
        ClearDocument(CurrentPsnStru());
        AddRow(Current("A01"), base);
        if (!post.empty()) {
            AddRow(Current("A02"), post);
        }
        EXPECT_TRUE(Module().SavePerson());
        return Current("A01").GetField(0).GetValue();
    }

    // Writes to B01 directly and not through the module, so a test can set up any code, parent or
    // sort number, even a code such as "XXX" that is not made of segments.
    void AddOrg(const std::string& code, const std::string& parent, const std::string& sortId,
                const std::string& type = "1") {
        InsertRow(Database(), "B01",
                  {{"B0111", code},
                   {"B0121", parent},
                   {"B0101", "机构" + code},
                   {"B0114", "ID" + code},
                   {"SORTID", sortId},
                   {"B0194", type}});
    }

    test::ScratchDatabase db;
};

TEST_F(DataModule, SavedPersonLoadsBackInEverySetWithEveryValue) {
    const std::string person = TStringHelper::NewId();
    const auto expected = FillEverySet(CurrentPsnStru(), person);
    ASSERT_TRUE(Module().SavePerson());

    // Emptied first, so that what is compared below can only have come from the database.
    ClearDocument(CurrentPsnStru());
    ASSERT_TRUE(Module().LoadPerson(person));
    for (const auto& [code, rows] : expected) {
        const TCommonStru& set = Current(code);
        EXPECT_EQ(SortedRows(set), rows) << code;
        // Loading must not count as editing, otherwise a person just opened would appear to have
        // unsaved changes.
        EXPECT_FALSE(set.Modified()) << code;
        EXPECT_TRUE(set.RowCount() == 0 || set.IsRowUnchanged()) << code;
    }
    // A failed load reports false and also empties the sets; the rows of the person loaded before
    // must not remain on display.
    EXPECT_FALSE(Module().LoadPerson(TStringHelper::NewId()));
    EXPECT_EQ(Current("A02").RowCount(), 0);
}

TEST_F(DataModule, SaveWritesPostedRowsOnlyAndLeavesTheRowsOfAnEmptySet) {
    const std::string person = TStringHelper::NewId();
    AddRow(Current("A01"), {{"A0000", person}, {"A0101", "张三"}});
    AddRow(Current("A06"), {{"A0600", TStringHelper::NewId()}, {"A0000", person}});
    AddRow(Current("A06"), {{"A0600", TStringHelper::NewId()}, {"A0000", person}});
    ASSERT_TRUE(Module().SavePerson());

    // Reloading gives a document that matches the database; the two changes below are then the
    // only differences when it is saved.
    ClearDocument(CurrentPsnStru());
    ASSERT_TRUE(Module().LoadPerson(person));
    TCommonStru& education = Current("A08");
    education.Append(); // edited, never posted
    education.FieldByName("A0800").SetValue(TStringHelper::NewId());
    education.FieldByName("A0000").SetValue(person);
    // Emptying a set in the document does not delete its stored rows: both A06 rows are still
    // counted after the save.
    Current("A06").ClearData(DeletedRows::Discard); // no rows: no key to delete by
    ASSERT_TRUE(Module().SavePerson());

    EXPECT_EQ(CountRows(Database(), "A06", person), 2);
    EXPECT_EQ(CountRows(Database(), "A08", person), 0);
    EXPECT_EQ(CountRows(Database(), "A01", person), 1);
}

struct LengthCase {
    const char* set;
    const char* field;
    std::string value;
    const char* refusal;    // empty when the value fits
    std::size_t length = 0; // of a refused value, and the field's maximum
    int maxLength = 0;
};

TEST(DataModuleLengthCheck, CountsGbkBytesAndChangesNothingWhenItRefuses) {
    // The cases keep pointers into these two strings, so they have to outlive the table. The
    // limits for Chinese characters are the byte limits halved and rounded down: 20 gives 10 and 5
    // gives 2.
    const std::string name20 = "姓名内容过长(应小于等于20个字符或10个汉字)，请重新输入";
    const std::string order5 = "职务排序号内容过长(应小于等于5个字符或2个汉字)，请重新输入";
    std::string tenHanzi;
    // Ten characters are exactly 20 GBK bytes, though 30 in UTF-8. This value must fit, and one
    // more letter, 21 bytes, must not.
    for (int i = 0; i < 10; ++i) {
        tenHanzi += "张";
    }
    // The pairs stand on both sides of each limit. For A0223, two characters and a letter make 2 +
    // 2 + 1 = 5 bytes and fit, while three characters make 6 and are refused.
    const std::vector<LengthCase> cases = {
        {"A01", "A0101", std::string(20, 'a'), ""},
        {"A01", "A0101", std::string(21, 'a'), name20.c_str(), 21, 20},
        {"A01", "A0101", tenHanzi, ""},
        {"A01", "A0101", tenHanzi + "a", name20.c_str(), 21, 20},
        {"A02", "A0223", "12345", ""},
        {"A02", "A0223", "123456", order5.c_str(), 6, 5},
        {"A02", "A0223", "中国a", ""},
        {"A02", "A0223", "中国人", order5.c_str(), 6, 5},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        // A new database for each case, so a value saved by one cannot affect the next.
        test::ScratchDatabase scratch;
        TdtmSQL& module = scratch.Module();
        const std::string person = TStringHelper::NewId();
        // One row in each of three sets, saved with valid values. The check at the end counts them
        // to see that a refused save lost no row in the other sets either.
        AddRow(Current("A01"), {{"A0000", person}, {"A0101", "原名"}});
        AddRow(Current("A02"), {{"A0200", "P1"}, {"A0000", person}, {"A0223", "1"}});
        AddRow(Current("A61"), {{"A6100", "K1"}, {"A0000", person}, {"A6101", "2020"}});
        ASSERT_TRUE(module.SavePerson());
        // Read before the edit, as this is the value that must still be stored after a refusal.
        const std::string before = Current(c.set).FieldByName(c.field).GetValue();

        TCommonStru& set = Current(c.set);
        // Makes the first row current, so the change goes into row 0, the row the error is
        // expected to report.
        set.First();
        set.FieldByName(c.field).SetValue(c.value);
        set.PostRow();
        if (*c.refusal == '\0') {
            EXPECT_TRUE(module.SavePerson());
        } else {
            // Written as try and catch because the test examines the fields of the error; if
            // nothing is thrown, ADD_FAILURE records it.
            try {
                module.SavePerson();
                ADD_FAILURE() << "saved";
            } catch (const EFieldLengthError& error) {
                EXPECT_EQ(std::string(error.what()), c.refusal);
                EXPECT_EQ(error.FieldName(), c.field);
                EXPECT_EQ(error.SetCode(), c.set);
                EXPECT_EQ(error.Row(), 0);
                EXPECT_EQ(error.Length(), c.length);
                EXPECT_EQ(error.MaxLength(), c.maxLength);
            }
        }
        // The document still holds the refused value, so it is cleared and loaded again to see
        // what the database has.
        ClearDocument(CurrentPsnStru());
        ASSERT_TRUE(module.LoadPerson(person));
        EXPECT_EQ(Current(c.set).FieldByName(c.field).GetValue(),
                  *c.refusal == '\0' ? c.value : before);
        EXPECT_EQ(Current("A01").RowCount() + Current("A02").RowCount() + Current("A61").RowCount(),
                  3);
    }
}

TEST_F(DataModule, DeletePersonRemovesEveryTablesRowsAndRollsBackOnFailure) {
    const std::string gone = TStringHelper::NewId();
    FillEverySet(CurrentPsnStru(), gone);
    ASSERT_TRUE(Module().SavePerson());
    // Cleared between the two saves, so that the second one holds only the rows of `kept`.
    ClearDocument(CurrentPsnStru());
    const std::string kept = TStringHelper::NewId();
    FillEverySet(CurrentPsnStru(), kept);
    ASSERT_TRUE(Module().SavePerson());

    EXPECT_TRUE(Module().DeletePerson(gone));
    // The loop goes over the schema's person sets, so a set added to the schema is checked here
    // without a change to the test.
    for (const TDeclaredSchema::Set* set : Module().Schema().PersonSets()) {
        EXPECT_EQ(CountRows(Database(), set->Code(), gone), 0) << set->Code();
        EXPECT_GT(CountRows(Database(), set->Code(), kept), 0) << set->Code();
    }

    // With one table missing the deletion cannot complete. The person's base row must then still
    // be there, which shows that the deletions run in one transaction.
    Database().Execute("drop table A61");
    EXPECT_FALSE(Module().DeletePerson(kept));
    EXPECT_EQ(CountRows(Database(), "A01", kept), 1);
}

TEST_F(DataModule, SavePersonRollsBackAndPassesTheFailureOn) {
    const std::string person = SavedPerson({{"A0000", "P"}, {"A0101", "原名"}});
    Current("A01").First();
    Current("A01").FieldByName("A0101").SetValue("新名");
    Current("A01").PostRow();
    // Gives the save a row for the table dropped below, so that it fails after a changed name was
    // also due to be written.
    AddRow(Current("A61"), {{"A6100", "K1"}, {"A0000", person}});
    Database().Execute("drop table A61");
    // The exception reaches the caller here, whereas DeletePerson turns the same kind of failure
    // into false.
    EXPECT_THROW(Module().SavePerson(), ESQLiteException);
    Database().SetTextParam(":A0000", person);
    EXPECT_EQ(Database().QueryText("select A0101 from A01 where A0000 = :A0000"), "原名");
}

// The digits run from 0 to 9 and then A to Z, so 009 is followed by 00A, and a Z carries: 00Z
// becomes 010 and 0ZZ becomes 100. A dot after the segment is tolerated. ZZZ has no successor and
// throws out_of_range; lower case or a wrong length throws invalid_argument.
TEST(OrgCodeSegment, CountsInBase36) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"000", "001"}, {"009", "00A"}, {"00Z", "010"},
        {"0ZZ", "100"}, {"ZZY", "ZZZ"}, {"00A.", "00B"}};
    for (const auto& [segment, next] : cases) {
        EXPECT_EQ(TdtmSQL::NextCodeSegment(segment), next) << segment;
    }
    EXPECT_THROW(TdtmSQL::NextCodeSegment("ZZZ"), std::out_of_range);
    EXPECT_THROW(TdtmSQL::NextCodeSegment("0a1"), std::invalid_argument);
    EXPECT_THROW(TdtmSQL::NextCodeSegment("01"), std::invalid_argument);
}

// The check is exact: a trailing space, a lower-case letter, an empty segment or a segment of
// another length makes the whole code invalid, and so does an empty text.
TEST(OrgCodeSegment, ACodeIsSegmentsOfThreeBase36DigitsJoinedByDots) {
    for (const char* code : {"001", "XXX", "001.001", "001.00A.ZZ9"}) {
        EXPECT_TRUE(IsSegmentCode(code)) << code;
    }
    for (const char* code : {"", "01", "0011", "001.", ".001", "001..001", "001.01", "001.00a",
                             "001-001", "001.001 "}) {
        EXPECT_FALSE(IsSegmentCode(code)) << code;
    }
}

struct NewCodeCase {
    std::vector<std::pair<std::string, std::string>> orgs; // code, parent
    std::string expected;
};

TEST_F(DataModule, NewOrgCodeFollowsTheGreatestChildOfTheParent) {
    const std::vector<NewCodeCase> cases = {
        {{}, "001.001.001"},
        {{{"001.001.009", "001.001"}}, "001.001.00A"},
        {{{"001.001.00Z", "001.001"}}, "001.001.010"},
        {{{"001.001.0ZZ", "001.001"}, {"001.001.001", "001.001"}}, "001.001.100"},
        {{{"XXX", "001.001"}}, "001.001.001"},
        {{{"001.001.005.009", "001.001.005"}}, "001.001.001"},
    };
    for (const NewCodeCase& c : cases) {
        // Each case starts from an empty table, otherwise codes of earlier cases would count as
        // children.
        Database().Execute("delete from B01");
        for (const auto& [code, parent] : c.orgs) {
            AddOrg(code, parent, "1");
        }
        EXPECT_EQ(Module().NewOrgCode("001.001"), c.expected) << c.expected;
    }
    // Once the last possible segment is taken no code can follow, and the exception from the
    // segment arithmetic reaches the caller.
    AddOrg("001.001.ZZZ", "001.001", "1");
    EXPECT_THROW(Module().NewOrgCode("001.001"), std::out_of_range);
}

// The sort numbers are compared as numbers: under 002.001 the greatest of 9 and 10 is 10, so the
// next is 11. For 001.001 the grandchild's 12 counts and gives 13, but the 99 of "XXX" does not,
// since its code is not below the parent's. 001.001.002 has nothing below it, so its own 3 gives
// 4. An unknown code gives 0.
TEST_F(DataModule, NextSortIdFollowsDescendantsElseTheParentItself) {
    AddOrg("001.001", "", "1");
    AddOrg("001.001.001", "001.001", "5");
    AddOrg("001.001.001.001", "001.001.001", "12");
    AddOrg("001.001.002", "001.001", "3");
    AddOrg("XXX", "001.001", "99");
    AddOrg("002.001", "", "1");
    AddOrg("002.001.001", "002.001", "9");
    AddOrg("002.001.002", "002.001", "10");
    EXPECT_EQ(Module().NextSortId("002.001"), "11");
    EXPECT_EQ(Module().NextSortId("001.001"), "13");
    EXPECT_EQ(Module().NextSortId("001.001.002"), "4");
    EXPECT_EQ(Module().NextSortId("009.009"), "0");
}

// Type "1" is what the search looks for. 001.001 qualifies through its grandchild, although the
// unit between them has type "2". The last unit has type "1" itself but nothing below it, so a
// unit does not count as its own subunit.
TEST_F(DataModule, HasSubUnitsLooksForLegalPersonUnitsBelow) {
    AddOrg("001.001", "", "1");
    AddOrg("001.001.001", "001.001", "1", "2");
    AddOrg("001.001.001.001", "001.001.001", "1", "1");
    EXPECT_TRUE(Module().HasSubUnits("001.001"));
    EXPECT_TRUE(Module().HasSubUnits("001.001.001"));
    EXPECT_FALSE(Module().HasSubUnits("001.001.001.001"));
}

// The second argument is the person being edited. Leaving out that person's row allows an
// unchanged card number to be saved again, while the same number is reported for anyone else.
TEST_F(DataModule, IdCardExistsIgnoresThePersonsOwnRow) {
    const std::string person = SavedPerson({{"A0000", "P1"}, {"A0184", "110101199001011234"}});
    EXPECT_FALSE(Module().IdCardExists("110101199001011234", person));
    EXPECT_TRUE(Module().IdCardExists("110101199001011234", "P2"));
    EXPECT_FALSE(Module().IdCardExists("110101199001019999", "P2"));
}

// Reads the column directly, so the tests see what is stored and not just whether the module
// accepts a password.
std::string StoredAdminPassword(TSQLiteDatabase& database) {
    return database.QueryText("select spassword from user_log where sname = 'admin'");
}

TEST_F(DataModule, PasswordHashIsAcceptedAsTypedOnly) {
    const std::string password(test::ScratchDatabase::kAdminPassword);
    // Makes sure that the scratch database holds a hash, as the checks below are meant to exercise
    // that form and not readable text.
    EXPECT_TRUE(IsPasswordHash(StoredAdminPassword(Database())));
    EXPECT_TRUE(Module().CheckPassword(password));
    EXPECT_FALSE(Module().CheckPassword(password + " "));
    EXPECT_FALSE(Module().CheckPassword("admin-pass 1"));
    EXPECT_FALSE(Module().CheckPassword(""));
}

TEST_F(DataModule, ReadablePasswordIsAcceptedAndReplacedByTheHashOnChange) {
    // Puts the password in the readable form, which must still be accepted until a change replaces
    // it.
    Database().Execute("update user_log set spassword = 'plain' where sname = 'admin'");
    EXPECT_TRUE(Module().CheckPassword("plain"));
    // With a wrong old password nothing is written; the stored text is still the readable one
    // afterwards.
    EXPECT_FALSE(Module().ChangePassword("wrong", "new secret"));
    EXPECT_EQ(StoredAdminPassword(Database()), "plain");

    EXPECT_TRUE(Module().ChangePassword("plain", "new secret"));
    const std::string stored = StoredAdminPassword(Database());
    EXPECT_TRUE(IsPasswordHash(stored));
    // Together with the hash check, this rules out a stored value that merely has the new password
    // embedded in it.
    EXPECT_EQ(stored.find("new secret"), std::string::npos);
    EXPECT_FALSE(Module().CheckPassword("plain"));
    EXPECT_TRUE(Module().CheckPassword("new secret"));
}

TEST_F(DataModule, AnyNamedAccountLogsInButTheChangeGoesToAdmin) {
    InsertRow(Database(), "user_log", {{"sname", "clerk"}, {"spassword", "clerk pw"}});
    // An account without a name must not log in, even though its password matches.
    InsertRow(Database(), "user_log", {{"sname", ""}, {"spassword", "nameless"}});
    EXPECT_TRUE(Module().CheckPassword("clerk pw"));
    EXPECT_FALSE(Module().CheckPassword("nameless"));

    EXPECT_TRUE(Module().ChangePassword("clerk pw", "changed"));
    EXPECT_TRUE(PasswordMatches(StoredAdminPassword(Database()), "changed"));
    EXPECT_EQ(Database().QueryText("select spassword from user_log where sname = 'clerk'"),
              "clerk pw");
}

TEST_F(DataModule, DatabaseFailureMeansPasswordNotAccepted) {
    // The check reports false on an SQLite error instead of passing it on, so a login dialog does
    // not need to handle exceptions from it.
    Database().Execute("drop table user_log");
    EXPECT_FALSE(Module().CheckPassword(std::string(test::ScratchDatabase::kAdminPassword)));
}

// A received package: the import document with the local field definitions.
class Receive : public DataModule {
protected:
    // Loading the definitions gives the received document its sets; without them SetOf would throw
    // on the first row added.
    void SetUp() override { received.LoadFromFile(FieldDefinitions(), PackageForm::Plain); }

    // Every received person gets the same card number. Whether one is a duplicate of the local
    // person therefore depends on the name: 张三 matches, 李四 is new.
    void AddReceivedPerson(const std::string& id, const std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& posts) {
        AddRow(SetOf(received, "A01"),
               {{"A0000", id}, {"A0101", name}, {"A0184", "110101199001011234"}});
        for (const auto& [postId, org] : posts) {
            AddRow(SetOf(received, "A02"), {{"A0200", postId}, {"A0000", id}, {"A0201", org}});
        }
    }

    // The import assigns new keys, so a test can find an imported person only by name. This works
    // as long as one person has that name.
    std::string IdOf(const std::string& name) {
        Database().SetTextParam(":A0101", name);
        return Database().QueryText("select A0000 from A01 where A0101 = :A0101");
    }

    // Each post becomes "key organisation", ordered by organisation code, so a post with an empty
    // code comes first.
    std::vector<std::string> PostsOf(const std::string& person) {
        std::vector<std::string> posts;
        Database().SetTextParam(":A0000", person);
        Database().QueryColumn(
            "select A0200 || ' ' || A0201 from A02 where A0000 = :A0000 order by A0201", posts);
        return posts;
    }

    // Separate from the current document, so that local persons saved through it are not mixed
    // with those of the package.
    TPsnStru received;
};

TEST_F(Receive, WithoutOverwriteAPersonAlreadyHeldIsSkipped) {
    const std::string local =
        SavedPerson({{"A0000", "L"}, {"A0101", "张三"}, {"A0184", "110101199001011234"}},
                    {{"A0200", "LP"}, {"A0000", "L"}, {"A0201", "001.001"}});
    AddReceivedPerson("R1", "张三", {{"R1P", "P.001"}});
    AddReceivedPerson("R2", "李四", {{"R2P1", "P.001"}, {"R2P2", "XXX"}, {"R2P3", "P.999"}});
    // Says which local organisation the package's P.001 stands for. P.999 is left without a
    // mapping on purpose.
    Module().IdCreator().SetMapping("B0111_A0201", "P.001", "001.001");

    Module().ImportPersons(received, DuplicatePersons::Skip);

    // The local person and 李四; the received 张三 was skipped, and the next check shows that the
    // local post is untouched.
    EXPECT_EQ(CountRows(Database(), "A01"), 2);
    EXPECT_EQ(PostsOf(local), std::vector<std::string>{"LP 001.001"});
    const std::string fresh = IdOf("李四");
    EXPECT_EQ(fresh.size(), 36u);
    // The three posts sort as "", "001.001" and "XXX": the unmapped P.999 became empty, P.001 was
    // translated and "XXX" was kept as it is.
    const auto posts = PostsOf(fresh);
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_TRUE(posts[0].ends_with(" ")) << posts[0]; // a code without a local organisation
    EXPECT_TRUE(posts[1].ends_with(" 001.001")) << posts[1];
    EXPECT_TRUE(posts[2].ends_with(" XXX")) << posts[2];
    for (const std::string& post : posts) {
        EXPECT_FALSE(post.starts_with("R2P")) << post; // every row key is fresh
    }
}

TEST_F(Receive, WithOverwriteThePersonHeldIsReplaced) {
    const std::string local =
        SavedPerson({{"A0000", "L"}, {"A0101", "张三"}, {"A0184", "110101199001011234"}},
                    {{"A0200", "LP"}, {"A0000", "L"}, {"A0201", "001.001"}});
    AddReceivedPerson("R1", "张三", {{"R1P", "P.001"}});
    Module().IdCreator().SetMapping("B0111_A0201", "P.001", "001.002");

    Module().ImportPersons(received, DuplicatePersons::Replace);

    // Replacing deletes the rows under the old local key. The person then goes in under a fresh
    // key, which is neither the local one nor the package's "R1".
    EXPECT_EQ(CountRows(Database(), "A01", local), 0);
    EXPECT_EQ(CountRows(Database(), "A02", local), 0);
    const std::string fresh = IdOf("张三");
    EXPECT_NE(fresh, local);
    EXPECT_NE(fresh, "R1");
    ASSERT_EQ(PostsOf(fresh).size(), 1u);
    EXPECT_TRUE(PostsOf(fresh)[0].ends_with(" 001.002"));
}

// A receive that inserts batch by batch looks for duplicates among the persons held before its
// first insert: a package person already inserted is never replaced nor makes another skipped.
TEST_F(Receive, DuplicatesAreLookedForAmongThePersonsHeldBeforeTheReceive) {
    for (const DuplicatePersons duplicates : {DuplicatePersons::Replace, DuplicatePersons::Skip}) {
        SCOPED_TRACE(duplicates == DuplicatePersons::Replace ? "replace" : "skip");
        // Both rounds use the same database and module, so the persons and the key mappings of the
        // first round have to go before the second.
        Database().Execute("delete from A01");
        Module().IdCreator().ClearMaps();
        const std::string local =
            SavedPerson({{"A0000", "L"}, {"A0101", "张三"}, {"A0184", "110101199001011234"}}, {});
        // Must be read after the local person is saved and before the first insert, because it
        // marks where the persons held before the receive end.
        const std::int64_t lastLocalPerson = Module().LastPersonRow();
        TPsnStru inserted;
        inserted.LoadFromFile(FieldDefinitions(), PackageForm::Plain);
        AddRow(SetOf(inserted, "A01"),
               {{"A0000", "R1"}, {"A0101", "张三"}, {"A0184", "110101199001011234"}});
        // Plays the part of an earlier batch: R1 has the same name and card number as the person
        // held and is now in the table too.
        Module().ImportSetRows(SetOf(inserted, "A01"));
        AddReceivedPerson("R2", "张三", {});

        Module().ImportDuplicates(SetOf(received, "A01"), duplicates, lastLocalPerson);

        // With Replace the local person is deleted and R1 remains, which leaves 1. With Skip both
        // stay, which makes 2. R2 is not inserted by this call in either round; it is only looked
        // up.
        EXPECT_EQ(CountRows(Database(), "A01"), duplicates == DuplicatePersons::Replace ? 1 : 2);
        EXPECT_EQ(CountRows(Database(), "A01", local),
                  duplicates == DuplicatePersons::Replace ? 0 : 1);
        // Skipped only when the person held before has the same name and card number.
        EXPECT_EQ(Module().IdCreator().Translate("A0000_Cancel", "R2").result,
                  duplicates == DuplicatePersons::Skip ? 2 : 1);
        // Otherwise the second round would find two rows for R2 in the received set.
        SetOf(received, "A01").ClearData(DeletedRows::Discard);
    }
}

// Only organisations with a "B0111_New" mapping go in, so P.002 is left out. The parent "P" has no
// mapping, yet the first one ends up under 001.001, the code above its new 001.001.003. The second
// follows its parent's new code, and Q, which has no parent, stays without one.
TEST_F(Receive, NewOrganisationsGoInUnderTheirNewCodes) {
    AddRow(SetOf(received, "B01"), {{"B0111", "P.001"}, {"B0121", "P"}, {"B0101", "新科"}});
    AddRow(SetOf(received, "B01"), {{"B0111", "P.001.001"}, {"B0121", "P.001"}, {"B0101", "新组"}});
    AddRow(SetOf(received, "B01"), {{"B0111", "Q"}, {"B0101", "新局"}});
    AddRow(SetOf(received, "B01"), {{"B0111", "P.002"}, {"B0101", "已有"}});
    auto& ids = Module().IdCreator();
    ids.SetMapping("B0111_New", "P.001", "001.001.003");
    ids.SetMapping("B0111_New", "P.001.001", "001.001.003.001");
    ids.SetMapping("B0111_New", "Q", "002.001");

    Module().ImportNewOrgs(received);

    std::vector<std::string> orgs;
    Database().QueryColumn("select B0111 || '<' || B0121 || ' ' || B0101 from B01 order by B0111",
                           orgs);
    EXPECT_EQ(orgs,
              (std::vector<std::string>{"001.001.003<001.001 新科",
                                        "001.001.003.001<001.001.003 新组", "002.001< 新局"}));
}

// The field definitions file with `from` replaced by `to`.
std::string ChangedDefinitions(const std::string& from, const std::string& to) {
    // Opened as binary so that line ends are kept as they are. Only the first occurrence of `from`
    // is replaced, and it has to exist: if it is not found, the replace throws out_of_range.
    std::ifstream in(FieldDefinitions(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string changed = text.str();
    changed.replace(changed.find(from), from.size(), to);
    return changed;
}

TEST_F(Receive, NamesFromThePackageNeverReachTheStatement) {
    test::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // it is loaded below.
    std::ofstream(dir / "package.xml", std::ios::binary)
        << ChangedDefinitions("<s:Field a:n=\"A0101\"",
                              "<s:Field a:n=\"A0101) values (1); drop table A02; --\" a:len=\"9\"/>"
                              "<s:Field a:n=\"A0101\"");
    received.LoadFromFile(dir / "package.xml", PackageForm::Plain);
    AddReceivedPerson("R1", "张三", {});
    // The field name is checked against the local schema, and a name that is not in it stops the
    // import before any row goes in.
    EXPECT_THROW(Module().ImportPersons(received, DuplicatePersons::Skip), ESchemaMismatchError);
    // The query itself would fail if A02 were gone, so this shows that the table still exists as
    // well as that it is empty.
    EXPECT_EQ(CountRows(Database(), "A02"), 0);

    std::ofstream(dir / "order.xml", std::ios::binary)
        << ChangedDefinitions("id=\"A02\" a:order=\"", "id=\"A02\" a:order=\" ; no such clause ");
    received.LoadFromFile(dir / "order.xml", PackageForm::Plain);
    // Here the changed text is in the set's sort order; the load reports the failure as false
    // instead of throwing.
    EXPECT_FALSE(Module().LoadSetRows("", SetOf(received, "A02")));
}

TEST_F(DataModule, ClearAllDataEmptiesPersonsAndOrganisations) {
    FillEverySet(CurrentPsnStru(), TStringHelper::NewId());
    ASSERT_TRUE(Module().SavePerson());
    AddOrg("001.001", "", "1");
    // Sets a value other than the one expected at the end, so that the reset to "0" can be seen.
    Database().Execute("update user_log set LINKPERSON = '1'");

    EXPECT_TRUE(Module().ClearAllData());
    for (const TDeclaredSchema::Set* set : Module().Schema().PersonSets()) {
        EXPECT_EQ(CountRows(Database(), set->Code()), 0) << set->Code();
    }
    EXPECT_EQ(CountRows(Database(), "B01"), 0);
    EXPECT_EQ(Database().QueryText("select LINKPERSON from user_log where sname = 'admin'"), "0");
}

TEST_F(DataModule, HeaderComesFromTheAdminRowAndTheFirstOrganisation) {
    Database().Execute("update user_log set LINKPERSON = '1', LINKTEL = '010-1234'");
    // Added first and with the lower sort number, but the header must come from 001.001: "first"
    // means the smallest code, not the order of entry or the sort number.
    AddOrg("001.002", "", "1");
    AddOrg("001.001", "", "2", "3");
    Module().ReadHeaderInfo();
    const TPsnStru& document = CurrentPsnStru();
    EXPECT_EQ(document.GetLinkPsn(), "1");
    EXPECT_EQ(document.GetLinkTel(), "010-1234");
    EXPECT_EQ(document.GetB0111(), "001.001");
    EXPECT_EQ(document.GetOrgName(), "机构001.001");
    EXPECT_EQ(document.GetOrgId(), "ID001.001");
    EXPECT_EQ(document.GetB0194(), "3");
}

TEST_F(DataModule, OrganisationSetSavesInItsOwnTransaction) {
    AddOrg("001.001", "", "1");
    AddOrg("001.001.001", "001.001", "1");
    // An empty code loads every organisation, a given code only its own row.
    EXPECT_TRUE(Module().LoadOrgSet(""));
    EXPECT_EQ(Current("B01").RowCount(), 2);
    ASSERT_TRUE(Module().LoadOrgSet("001.001.001"));
    TCommonStru& orgs = Current("B01");
    ASSERT_EQ(orgs.RowCount(), 1);
    orgs.FieldByName("B0101").SetValue("改名");
    orgs.PostRow();
    // Only one of the two organisations is loaded at this point. The save must write that row and
    // leave the other one in place, as the counts below confirm.
    EXPECT_TRUE(Module().SaveOrgSet());
    EXPECT_EQ(Database().QueryText("select B0101 from B01 where B0111 = '001.001.001'"), "改名");

    // One value too long for its field, used to compare the two ways of saving: SaveOrgSet returns
    // false, while StoreOrgSet lets the length error out.
    orgs.FieldByName("B0101").SetValue(std::string(201, 'x'));
    orgs.PostRow();
    EXPECT_FALSE(Module().SaveOrgSet());
    EXPECT_EQ(CountRows(Database(), "B01"), 2);
    EXPECT_THROW(Module().StoreOrgSet(), EFieldLengthError) << "the same save, with its cause";
    EXPECT_EQ(CountRows(Database(), "B01"), 2);
    Module().DeleteOrgRow("001.001.001");
    EXPECT_EQ(CountRows(Database(), "B01"), 1);
}

} // namespace
} // namespace osmir
