// A small organisation tree with a few persons, for the tests of the person list.
#include "support/personlistfixture.h"

#include "base/pinyin.h"
#include "support/scratchdatabase.h"

#include <string>

namespace osmir::test {

namespace {

// Fills an empty program database with a small organisation tree and four persons whose status,
// post organisation, current flag and level differ in chosen ways. PersonListFixture::Write hands
// literal records to the helpers, and each helper turns its record into rows through InsertRow. A
// person becomes a base row in A01 and a post row in A02 that share A0000; education rows in A08
// are attached by the same key. The ids come from the header's constants, so tests can name the
// rows they expect.
struct Organisation {
    std::string_view code;
    std::string_view parent;
    std::string_view name;
    std::string_view type;
    std::string_view sortId;
};

struct Person {
    std::string_view id;
    std::string_view name;
    std::string_view status;      // A0163: 1 serving, 2 retired
    std::string_view postOrg;     // A0201
    std::string_view postCurrent; // A0278
    std::string_view level;       // A0221
};

void AddOrganisation(TSQLiteDatabase& database, const Organisation& org) {
    InsertRow(database, "B01",
              {{"B0111", std::string(org.code)},
               {"B0121", std::string(org.parent)},
               {"B0101", std::string(org.name)},
               {"B0194", std::string(org.type)},
               {"SORTID", std::string(org.sortId)}});
}

// Both row keys derive from the id, P1 giving the post P1-post, so each id may be added once and
// has exactly one post here.
void AddPerson(TSQLiteDatabase& database, const Person& person) {
    const std::string id(person.id);
    InsertRow(database, "A01",
              {{"A0000", id},
               {"A0101", std::string(person.name)},
               {"A0101A", GetPinyinInitials(person.name)},
               {"A0104", "1"},
               {"A0107", "19800101"},
               {"A0163", std::string(person.status)},
               {"A0192", std::string(person.name) + "的职务"}});
    InsertRow(database, "A02",
              {{"A0200", id + "-post"},
               {"A0000", id},
               {"A0201", std::string(person.postOrg)},
               {"A0278", std::string(person.postCurrent)},
               {"A0295", "1"},
               {"A0221", std::string(person.level)},
               {"SORTID", "1"}});
}

// The row number keeps one person's keys apart, as in P1-edu2. The values must not name A0800 or
// A0000 again, since both are already in the list.
void AddEducation(TSQLiteDatabase& database, std::string_view person, int row,
                  const TRowValues& values) {
    TRowValues all = {{"A0800", std::string(person) + "-edu" + std::to_string(row)},
                      {"A0000", std::string(person)}};
    all.insert(all.end(), values.begin(), values.end());
    InsertRow(database, "A08", all);
}

} // namespace

void PersonListFixture::Write(TSQLiteDatabase& database) {
    using F = PersonListFixture;
    for (const Organisation& org : {
             Organisation{F::kUnit, "", "省委", "1", "1"},
             Organisation{F::kDepartment, F::kUnit, "组织部", "2", "1"},
             Organisation{F::kEmptyGroup, F::kUnit, "机关党委", "3", "2"},
         }) {
        // The unit has an empty parent and so is the root; the other two name it as parent and
        // differ in SORTID.
        AddOrganisation(database, org);
    }
    for (const Person& person : {
             Person{F::kZhangSan, "张三", "1", F::kUnit, "1", "2"},
             Person{F::kLiSi, "李四", "1", F::kDepartment, "1", "1"},
             Person{F::kWangWu, "王五", "2", F::kUnit, "1", "1"},
             Person{F::kZhaoLiu, "赵六", "1", F::kUnit, "0", "1"},
         }) {
        AddPerson(database, person);
    }
    // Two A0834 rows for one person make a join on that flag yield 张三 twice. The third row sets
    // A0835 instead and so does not add to them.
    AddEducation(database, F::kZhangSan, 1, {{"A0834", "1"}, {"A0801A", "大学"}});
    AddEducation(database, F::kZhangSan, 2, {{"A0834", "1"}, {"A0801A", "研究生"}});
    AddEducation(database, F::kZhangSan, 3, {{"A0835", "1"}, {"A0802A", "学士"}});
}

} // namespace osmir::test
