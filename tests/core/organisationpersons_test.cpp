// The persons of an organisation as keys, on the small database of the person list's tests:
// the listing's persons in its order, each once, the pseudo organisations, and nobody for no code.
#include "datamodule/organisationpersons.h"
#include "support/personlistfixture.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace osmir {
namespace {

using test::PersonListFixture;

struct OrganisationCase {
    std::string_view code;
    Subordinates subordinates;
    std::vector<std::string> expected;
};

TEST(OrganisationPersonIds, AreTheListedPersonsEachOnceInTheListsOrder) {
    test::ScratchDatabase db;
    PersonListFixture::Write(db.Database());
    const std::string zhangSan(PersonListFixture::kZhangSan);
    const std::string liSi(PersonListFixture::kLiSi);
    const std::vector<OrganisationCase> cases = {
        // 张三 is listed twice, once per highest education
        {PersonListFixture::kUnit, Subordinates::Excluded, {zhangSan}},
        {PersonListFixture::kUnit, Subordinates::Included, {liSi, zhangSan}},
        {PersonListFixture::kDepartment, Subordinates::Excluded, {liSi}},
        {PersonListFixture::kEmptyGroup, Subordinates::Included, {}},
        {"XXX", Subordinates::Excluded, {std::string(PersonListFixture::kZhaoLiu)}},
        {"YYY", Subordinates::Included, {std::string(PersonListFixture::kWangWu)}},
        {"", Subordinates::Included, {}},
    };
    for (const OrganisationCase& c : cases) {
        EXPECT_EQ(OrganisationPersonIds(db.Module(), c.code, c.subordinates), c.expected)
            << "code " << c.code
            << (c.subordinates == Subordinates::Included ? " with subordinates" : "");
    }
}

} // namespace
} // namespace osmir
