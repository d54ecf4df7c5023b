// Deleting an organisation: its posts and those below it go to "XXX", it and its descendants
// leave the tree, nothing else changes; a failure changes nothing at all.
#include "org/orgdeletion.h"

#include "orgeditorfixture.h"

#include <gtest/gtest.h>

namespace osmir::org {
namespace {

// Deletes organisations from a small tree and compares what is left in B01 and A02 with what
// should be left. The constructor builds the tree afresh for each test, with one person and one
// post per listed organisation. Codes and PostOrgs then read the two tables back as plain lists.
// The tests of a refused or failed deletion compare a dump taken before the call with one taken
// after it.
class OrgDeletion : public test::OrgEditorTest {
protected:
    OrgDeletion() {
        AddOrgs({{"001.001", "", "省局", "R1", "1"},
                 {"001.001.001", "001.001", "办公室", "", "2"},
                 {"001.001.002", "001.001", "财务处", "U2", "1"},
                 {"001.001.002.001", "001.001.002", "核算科", "", "2"},
                 {"001.001.003", "001.001", "人事处", "", "2"},
                 {"001.0011", "", "看似下级", "", "1"}});
        // "001.001.003" gets no post, so there are five persons and five posts for six
        // organisations. The expected lists of post organisations follow this insertion order.
        for (const char* org :
             {"001.001", "001.001.001", "001.001.002", "001.001.002.001", "001.0011"}) {
            AddStaff({"1", {{org}}});
        }
    }
    std::vector<std::string> Codes() { return Column("B01", "B0111"); }
    std::vector<std::string> PostOrgs() { return Column("A02", "A0201"); }
};

TEST_F(OrgDeletion, AnOrganisationGoesWithItsDescendantsAndTheirPostsMoveToXXX) {
    const TExchangeResult result = DeleteOrganisation(Database(), "001.001.002");
    EXPECT_TRUE(result.Succeeded()) << result.Cause;
    EXPECT_EQ(Codes(),
              (std::vector<std::string>{"001.001", "001.001.001", "001.001.003", "001.0011"}));
    EXPECT_EQ(PostOrgs(),
              (std::vector<std::string>{"001.001", "001.001.001", "XXX", "XXX", "001.0011"}));
    EXPECT_EQ(Count("A01"), 5) << "the persons stay";
}

TEST_F(OrgDeletion, ACodeThatMerelyBeginsLikeTheDeletedOneStays) {
    // "001.0011" begins with all of "001.001" but has no "." after it. A prefix match without the
    // separator would take it along, and its post too.
    ASSERT_TRUE(DeleteOrganisation(Database(), "001.001").Succeeded());
    EXPECT_EQ(Codes(), std::vector<std::string>{"001.0011"});
    EXPECT_EQ(PostOrgs(), (std::vector<std::string>{"XXX", "XXX", "XXX", "XXX", "001.0011"}));
}

TEST_F(OrgDeletion, AFailureRollsBackThePostsMovedAlready) {
    // The posts are moved first; the organisations' deletion then fails.
    Database().Execute("create trigger keep_orgs before delete on B01 "
                       "begin select raise(abort, 'organisations are kept'); end");
    const std::string before = Dump();
    const TExchangeResult result = DeleteOrganisation(Database(), "001.001.002");
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Message, "");
    EXPECT_NE(result.Cause.find("organisations are kept"), std::string::npos) << result.Cause;
    EXPECT_EQ(Dump(), before);
    // The trigger has to go first, or the second deletion would abort as well and say nothing
    // about an open transaction.
    Database().Execute("drop trigger keep_orgs");
    EXPECT_TRUE(DeleteOrganisation(Database(), "001.001.002").Succeeded())
        << "no transaction was left open";
}

TEST_F(OrgDeletion, AnEmptyCodeDeletesNothing) {
    const std::string before = Dump();
    EXPECT_FALSE(DeleteOrganisation(Database(), "").Succeeded());
    EXPECT_EQ(Dump(), before);
}

} // namespace
} // namespace osmir::org
