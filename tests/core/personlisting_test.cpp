// The person list of the person-information area on a small database: who is listed for an
// organisation, the pseudo organisations and a name search, which statement is kept for a
// refresh, deleting persons, and the status text.
#include "datamodule/dtmsql.h"
#include "datamodule/personlistquery.h"
#include "shell/personlisting.h"
#include "sqlite/sqliteexception.h"
#include "support/personlistfixture.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
namespace {

using test::CountRows;
using test::PersonListFixture;

class PersonListing : public ::testing::Test {
protected:
    void SetUp() override { PersonListFixture::Write(db.Database()); }

    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const TPersonInfo& person : listing.PersonList()) {
            names.push_back(person.A0101);
        }
        return names;
    }

    test::ScratchDatabase db;
    TPersonListing listing{db.Module()};
};

struct ListingCase {
    std::string name;
    std::string_view code;
    Subordinates subordinates;
    std::vector<std::string> expected;
};

TEST_F(PersonListing, ListsTheOrganisationsPseudoOrganisationsAndSearches) {
    const std::vector<ListingCase> cases = {
        // 李四's post is in the department: listed for the unit only with its subordinates
        {"", PersonListFixture::kUnit, Subordinates::Excluded, {"张三", "张三"}},
        {"", PersonListFixture::kUnit, Subordinates::Included, {"李四", "张三", "张三"}},
        {"", PersonListFixture::kDepartment, Subordinates::Excluded, {"李四"}},
        {"", PersonListFixture::kEmptyGroup, Subordinates::Included, {}},
        // 赵六 has no current post; 王五 is retired although a post is still flagged current
        {"", "XXX", Subordinates::Excluded, {"赵六"}},
        {"", "YYY", Subordinates::Excluded, {"王五"}},
        {"", "YYY", Subordinates::Included, {"王五"}},
        // a fragment, the initials in either case; every status is searched
        {"三", "", Subordinates::Excluded, {"张三", "张三"}},
        {"zs", "", Subordinates::Excluded, {"张三", "张三"}},
        {"ZS", "", Subordinates::Excluded, {"张三", "张三"}},
        {"ww", "", Subordinates::Excluded, {"王五"}},
        {"王", PersonListFixture::kUnit, Subordinates::Excluded, {"王五"}},
    };
    for (const ListingCase& c : cases) {
        listing.Getlist(c.name, c.code, c.subordinates);
        EXPECT_EQ(ListedNames(), c.expected)
            << "name " << c.name << ", code " << c.code
            << (c.subordinates == Subordinates::Included ? " with subordinates" : "");
        EXPECT_EQ(listing.LastPersonQuery(), BuildPersonListQuery(c.name, c.code, c.subordinates));
    }
}

TEST_F(PersonListing, ThePersonListedTwiceCarriesEachHighestEducation) {
    listing.Getlist("", PersonListFixture::kUnit, Subordinates::Excluded);
    ASSERT_EQ(listing.PersonList().size(), 2u);
    std::vector<std::string> educations = {listing.PersonList()[0].XL, listing.PersonList()[1].XL};
    std::sort(educations.begin(), educations.end());
    EXPECT_EQ(educations, (std::vector<std::string>{"大学", "研究生"}));
    EXPECT_EQ(listing.PersonList()[0].XW, "学士");
}

TEST_F(PersonListing, NeitherNameNorCodeEmptiesTheListAndKeepsTheLastStatement) {
    listing.Getlist("zs", "", Subordinates::Excluded);
    ASSERT_FALSE(listing.PersonList().empty());
    listing.Getlist("", "", Subordinates::Included);
    EXPECT_TRUE(listing.PersonList().empty());
    EXPECT_EQ(listing.LastPersonQuery(), BuildPersonListQuery("zs", "", Subordinates::Excluded));
}

TEST_F(PersonListing, RefreshRunsTheLastStatementAgainAfterEdits) {
    listing.Refresh(); // before any listing: nothing to run
    EXPECT_TRUE(listing.PersonList().empty());
    EXPECT_FALSE(listing.LastPersonQuery().has_value());

    listing.Getlist("张", "", Subordinates::Excluded);
    listing.Getlist("", "", Subordinates::Excluded);
    test::InsertRow(db.Database(), "A01",
                    {{"A0000", "P9"}, {"A0101", "张九"}, {"A0101A", "ZJ"}, {"A0163", "2"}});
    db.Database().Execute("update A01 set A0192 = '新职务' where A0000 = 'P1'");
    listing.Refresh();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"张三", "张三", "张九"}));
    EXPECT_EQ(listing.PersonList()[0].A0192, "新职务");
}

TEST_F(PersonListing, AFailingStatementLeavesTheListEmpty) {
    listing.Getlist("", PersonListFixture::kUnit, Subordinates::Excluded);
    ASSERT_FALSE(listing.PersonList().empty());
    // A name search runs its statement on the database (organisation listings come from the
    // data module's listing index, which a dropped table does not reach).
    db.Database().Execute("drop table A08");
    EXPECT_THROW(listing.Getlist("张", "", Subordinates::Excluded), ESQLiteException);
    EXPECT_TRUE(listing.PersonList().empty());
    EXPECT_EQ(listing.LastPersonQuery(), BuildPersonListQuery("张", "", Subordinates::Excluded));
}

TEST_F(PersonListing, DeletedPersonsLeaveTheDatabaseAndEveryEntryOfTheList) {
    listing.Getlist("", PersonListFixture::kUnit, Subordinates::Included);
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"李四", "张三", "张三"}));
    // 李四 cannot be deleted: the list drops him all the same, the database keeps him.
    db.Database().Execute("create trigger keep_p2 before delete on A01 when old.A0000 = 'P2' "
                          "begin select raise(abort, 'kept'); end");
    listing.DeletePersons(
        {std::string(PersonListFixture::kZhangSan), std::string(PersonListFixture::kLiSi)});
    EXPECT_TRUE(listing.PersonList().empty());
    for (const std::string_view table : {"A01", "A02", "A08"}) {
        EXPECT_EQ(CountRows(db.Database(), table, PersonListFixture::kZhangSan), 0) << table;
    }
    EXPECT_EQ(CountRows(db.Database(), "A01", PersonListFixture::kLiSi), 1);
    // Each deletion is a transaction of its own: the failed one undid only its own rows.
    EXPECT_EQ(CountRows(db.Database(), "A02", PersonListFixture::kLiSi), 1);
    EXPECT_EQ(CountRows(db.Database(), "A01"), 3);
}

TEST_F(PersonListing, TheStatusTextCountsTheListedRows) {
    EXPECT_EQ(listing.StatusText("省委"), "省委");
    listing.Getlist("", PersonListFixture::kUnit, Subordinates::Included);
    EXPECT_EQ(listing.StatusText("省委"), "省委  (共3人)");
    listing.Getlist("", PersonListFixture::kEmptyGroup, Subordinates::Included);
    EXPECT_EQ(listing.StatusText("机关党委"), "机关党委");
}

} // namespace
} // namespace osmir
