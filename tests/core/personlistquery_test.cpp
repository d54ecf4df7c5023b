// The person list's statements run on a real database: who is listed for a name search, the
// pseudo organisations and an organisation with and without its subordinates, and in what order.
#include "base/pinyin.h"
#include "datamodule/dtmsql.h"
#include "datamodule/personlistquery.h"
#include "sqlite/sqliteexception.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <set>

namespace osmir {
namespace {

using test::InsertRow;

struct Post {
    std::string org;
    std::string current; // A0278
    std::string level;   // A0221
    std::string sortId;
};

class PersonListQuery : public ::testing::Test {
protected:
    void SetUp() override {
        AddOrg("001.001", "", "5");
        AddOrg("001.001.001", "001.001", "2");
        AddOrg("001.001.002", "001.001", "1");
        AddPerson("P1", "张三", "1", {"001.001", "1", "2", "2"});
        AddPerson("P2", "李四", "1", {"001.001.001", "1", "1", "1"});
        AddPerson("P3", "王五", "2", {"001.001", "1", "1", "1"});
        AddPerson("P4", "赵六", "1", {"001.001", "0", "1", "1"});
        AddPerson("P5", "钱七", "1", {"XXX", "1", "1", "1"});
        AddPerson("P6", "孙八", "1", {"001.001", "1", "2", "1"});
        AddPerson("P7", "周九", "1", {"001.001.002", "1", "2", "9"});
        AddEducation("P1", "A0834", "A0801A", "大学");
        AddEducation("P1", "A0834", "A0801A", "研究生");
        AddEducation("P1", "A0835", "A0802A", "学士");
        AddEducation("P1", "A0835", "A0802A", "硕士", "0"); // not the highest degree
    }

    void AddOrg(const std::string& code, const std::string& parent, const std::string& sortId) {
        InsertRow(db.Database(), "B01",
                  {{"B0111", code}, {"B0121", parent}, {"B0101", code}, {"SORTID", sortId}});
    }

    void AddPerson(const std::string& id, const std::string& name, const std::string& status,
                   const Post& post) {
        InsertRow(db.Database(), "A01",
                  {{"A0000", id},
                   {"A0101", name},
                   {"A0101A", GetPinyinInitials(name)},
                   {"A0163", status}});
        InsertRow(db.Database(), "A02",
                  {{"A0200", id + "-post"},
                   {"A0000", id},
                   {"A0201", post.org},
                   {"A0278", post.current},
                   {"A0295", "1"},
                   {"A0221", post.level},
                   {"SORTID", post.sortId}});
    }

    void AddEducation(const std::string& person, const std::string& flag, const std::string& field,
                      const std::string& value, const std::string& flagValue = "1") {
        InsertRow(db.Database(), "A08",
                  {{"A0800", person + "-" + std::to_string(++educationRows)},
                   {"A0000", person},
                   {flag, flagValue},
                   {field, value}});
    }

    // By the listing index for an organisation, or by the statement itself.
    std::vector<std::string> Listed(const std::string& name, const std::string& code,
                                    Subordinates subordinates, bool byStatement = false) {
        TPersonList persons;
        const auto query = BuildPersonListQuery(name, code, subordinates);
        EXPECT_TRUE(query.has_value());
        if (query && byStatement) {
            db.Module().QueryPersonListByStatement(*query, persons);
        } else if (query) {
            db.Module().QueryPersonList(*query, persons);
        }
        std::vector<std::string> ids;
        for (const TPersonInfo& person : persons) {
            ids.push_back(person.A0000);
        }
        return ids;
    }

    test::ScratchDatabase db;
    int educationRows = 0;
};

struct ListingCase {
    std::string name;
    std::string code;
    Subordinates subordinates;
    std::vector<std::string> expected;
};

TEST_F(PersonListQuery, EveryVariantListsItsPersonsInItsOrder) {
    const std::vector<ListingCase> cases = {
        // by the posts' sort numbers; two highest educations give two rows
        {"", "001.001", Subordinates::Excluded, {"P6", "P1", "P1"}},
        {"", "001.001.001", Subordinates::Excluded, {"P2"}},
        // by post level, sort number of the principal post's organisation, post sort number
        {"", "001.001", Subordinates::Included, {"P2", "P7", "P6", "P1", "P1"}},
        {"", "001.001.002", Subordinates::Included, {"P7"}},
        // serving staff without a current post in the tree; retired staff; both by name
        {"", "XXX", Subordinates::Excluded, {"P4", "P5"}},
        {"", "YYY", Subordinates::Excluded, {"P3"}},
        {"", "YYY", Subordinates::Included, {"P3"}},
        // names and initials, either case, persons of every status
        {"张", "", Subordinates::Excluded, {"P1", "P1"}},
        {"三", "", Subordinates::Excluded, {"P1", "P1"}},
        {"zs", "", Subordinates::Excluded, {"P1", "P1"}},
        {"ZS", "", Subordinates::Excluded, {"P1", "P1"}},
        {"王", "", Subordinates::Excluded, {"P3"}},
        {"z", "", Subordinates::Excluded, {"P7", "P1", "P1", "P4"}},
        {"王", "001.001.001", Subordinates::Excluded, {"P3"}},
        // typed text is meant literally, values never become statement text
        {"%", "", Subordinates::Excluded, {}},
        {"_", "", Subordinates::Excluded, {}},
        {"", "001.001' or '1'='1", Subordinates::Excluded, {}},
    };
    for (const ListingCase& c : cases) {
        EXPECT_EQ(Listed(c.name, c.code, c.subordinates), c.expected)
            << "name " << c.name << ", code " << c.code
            << (c.subordinates == Subordinates::Included ? " +sub" : "");
    }
}

// Sort numbers are stored as text and compared as numbers: 9 before 10, the posts' and the
// organisations' alike, in the statements and in the listing index.
TEST_F(PersonListQuery, SortNumbersNineAndTenOrderAsNumbers) {
    AddOrg("002.001", "", "1");
    AddOrg("002.001.001", "002.001", "10");
    AddOrg("002.001.002", "002.001", "9");
    AddPerson("Q1", "甲", "1", {"002.001", "1", "1", "10"});
    AddPerson("Q2", "乙", "1", {"002.001", "1", "1", "9"});
    AddPerson("Q3", "丙", "1", {"002.001.001", "1", "1", "1"});
    AddPerson("Q4", "丁", "1", {"002.001.002", "1", "1", "1"});
    for (const bool byStatement : {false, true}) {
        SCOPED_TRACE(byStatement ? "statement" : "index");
        EXPECT_EQ(Listed("", "002.001", Subordinates::Excluded, byStatement),
                  (std::vector<std::string>{"Q2", "Q1"}));
        EXPECT_EQ(Listed("", "002.001", Subordinates::Included, byStatement),
                  (std::vector<std::string>{"Q2", "Q1", "Q4", "Q3"}));
    }
}

TEST_F(PersonListQuery, RowsCarryTheHighestEducationAndDegree) {
    TPersonList persons;
    db.Module().QueryPersonList(*BuildPersonListQuery("张三", "", Subordinates::Excluded), persons);
    ASSERT_EQ(persons.size(), 2u);
    EXPECT_EQ((std::set<std::string>{persons[0].XL, persons[1].XL}),
              (std::set<std::string>{"大学", "研究生"}));
    for (const TPersonInfo& person : persons) {
        EXPECT_EQ(person.XW, "学士");
        EXPECT_EQ(person.A0101, "张三");
    }
}

TEST_F(PersonListQuery, NoNameAndNoCodeGiveNoStatement) {
    EXPECT_FALSE(BuildPersonListQuery("", "", Subordinates::Included).has_value());
}

TEST_F(PersonListQuery, StatementWithoutAListColumnIsRefused) {
    TPersonList persons{TPersonInfo{}};
    EXPECT_THROW(db.Module().QueryPersonList({"select A0000, A0101 from A01", {}}, persons),
                 ESQLiteException);
    EXPECT_TRUE(persons.empty());
}

} // namespace
} // namespace osmir
