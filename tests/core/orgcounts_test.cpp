// The actual counts beside the planned numbers, on a database of persons whose posts each test
// one condition: serving persons and current posts only, the unit condition of a legal-person
// unit, the whole subtree for the staffing counts and the direct children for the counts below.
#include "org/orgcounts.h"

#include "orgeditorfixture.h"

#include <gtest/gtest.h>

namespace osmir::org {
namespace {

constexpr std::string_view kUnit = "001.001";
constexpr std::string_view kOffice = "001.001.001";

class OrgCounts : public test::OrgEditorTest {
protected:
    OrgCounts() {
        AddOrgs({{"001.001", "", "省局", "R1", "1"},
                 {"001.001.001", "001.001", "办公室", "", "2"},
                 {"001.001.001.001", "001.001.001", "秘书科", "", "2"},
                 {"001.001.002", "001.001", "财务处", "", "2"},
                 {"001.0011", "", "看似下级", "", "1"}});
        // A principal leader of the unit, who also heads the office.
        AddStaff({"1", {{"001.001"}, {"001.001.001"}}});
        // A deputy leader whose post is not one in a unit.
        AddStaff({"5", {{.org = "001.001", .kind = "3", .inUnit = "2"}}});
        // A non-leading principal post two levels down.
        AddStaff({"A0", {{.org = "001.001.001.001", .rank = "2"}}});
        // Not serving, and a post no longer held: neither counts.
        AddStaff({"1", {{"001.001"}}, "2"});
        AddStaff({"2", {{.org = "001.001", .current = "0"}}});
        // Three posts below: two principal leading ones and a deputy non-leading one.
        AddStaff(
            {"3",
             {{"001.001.002"}, {.org = "001.001.002", .rank = "2", .kind = "3"}, {"001.001.001"}}});
        // An organisation whose code only looks as if it were below the unit.
        AddStaff({"6", {{"001.0011"}}});
    }
};

TEST_F(OrgCounts, ALegalPersonUnitCountsItsStaffBelowAndOnlyPostsInAUnit) {
    EXPECT_EQ(CurrentOrgCounts(Database(), kUnit, OrgType::LegalPersonUnit),
              (std::vector<TOrgCount>{{"B0196", 2},
                                      {"B0197", 1},
                                      {"B0198", 1},
                                      {"B0183", 1},
                                      {"B0185", 0},
                                      {"B0188", 0},
                                      {"B0189", 0}}));
}

TEST_F(OrgCounts, AnInternalBodyCountsEveryPostInItAndTheStaffBelow) {
    EXPECT_EQ(CurrentOrgCounts(Database(), kUnit, OrgType::InternalBody)[4],
              (TOrgCount{"B0185", 1}))
        << "the post outside a unit counts without the unit condition";
    EXPECT_EQ(CurrentOrgCounts(Database(), kOffice, OrgType::InternalBody),
              (std::vector<TOrgCount>{{"B0196", 2},
                                      {"B0197", 0},
                                      {"B0198", 1},
                                      {"B0183", 2},
                                      {"B0185", 0},
                                      {"B0188", 0},
                                      {"B0189", 0}}));
}

TEST_F(OrgCounts, CountsBelowAUnitArePostsOfItsDirectChildren) {
    EXPECT_EQ(SubOrgCounts(Database(), kUnit),
              (std::vector<TOrgCount>{
                  {"B0150", 3}, {"B0151", 3}, {"B0152", 0}, {"B0153", 0}, {"B0154", 1}}))
        << "one person's two principal posts below count twice; the grandchild's post not";
}

TEST_F(OrgCounts, ALoadedOrganisationShowsTheCountsOfItsType) {
    EXPECT_EQ(LoadedOrgCounts(Database(), kUnit, OrgType::LegalPersonUnit).size(), 12u);
    EXPECT_EQ(LoadedOrgCounts(Database(), kUnit, OrgType::LegalPersonUnit).back(),
              (TOrgCount{"B0154", 1}));
    EXPECT_EQ(LoadedOrgCounts(Database(), kOffice, OrgType::InternalBody),
              CurrentOrgCounts(Database(), kOffice, OrgType::InternalBody));
    EXPECT_TRUE(LoadedOrgCounts(Database(), kUnit, OrgType::Group).empty());
    EXPECT_EQ(CountLabelName("B0150"), "lbl_B0150");
}

} // namespace
} // namespace osmir::org
