// The actual counts of an organisation.
#include "org/orgcounts.h"

#include "org/orgsubtree.h"
#include "sqlite/sqlitedatabase.h"

#include <array>
#include <cstddef>
#include <string>

namespace osmir::org {

namespace {

// The rows or persons the counts look at: current posts of serving persons.
const std::string kServingPosts = "from A02 join A01 on A01.A0000 = A02.A0000 "
                                  "where A02.A0278 = '1' and A01.A0163 = '1' and ";

// One count of persons by kind. The kinds are pasted into the SQL text as they stand, so they must
// be quoted literals separated by commas.
struct TStaffingCount {
    std::string_view field;
    std::string_view kinds; // A01.A0160 values, as an SQL list
};

// No kind stands in two of the lists, and a person whose kind is in none of them is left out of
// all three counts.
constexpr std::array<TStaffingCount, 3> kStaffingCounts = {{
    {"B0196", "'1', '2', '3', '4'"},
    {"B0197", "'5', '6'"},
    {"B0198", "'7', '8', 'A0', 'A1'"},
}};

// A post's rank (A0219: "1" leading, "2" non-leading) and kind (A0201DA: "1" principal,
// "3" deputy).
struct TPostCount {
    std::string_view field;
    std::string_view rank;
    std::string_view kind;
};

// The same pairs of rank and kind, in the same order, as in kSubOrgPostCounts; the two tables
// differ in the fields they fill.
constexpr std::array<TPostCount, 4> kCurrentPostCounts = {{
    {"B0183", "1", "1"},
    {"B0185", "1", "3"},
    {"B0188", "2", "1"},
    {"B0189", "2", "3"},
}};

// The order matters: SubOrgCounts adds up the first two entries for B0150, so the two pairs of
// rank "1" must stay in front.
constexpr std::array<TPostCount, 4> kSubOrgPostCounts = {{
    {"B0151", "1", "1"},
    {"B0152", "1", "3"},
    {"B0153", "2", "1"},
    {"B0154", "2", "3"},
}};

// Binds :C anew for each query, so `select` must refer to the organisation by that name.
std::int64_t Count(TSQLiteDatabase& database, std::string_view code, const std::string& select) {
    database.SetTextParam(":C", std::string(code));
    return database.QueryInt64(select);
}

// Rank and kind are bound as parameters, but `orgCondition` becomes part of the SQL text and must
// name :C. For B0185 the query is bound with rank "1" and kind "3". It counts rows, so a person
// holding two matching posts adds 2.
std::int64_t PostCount(TSQLiteDatabase& database, std::string_view code,
                       const std::string& orgCondition, const TPostCount& post) {
    database.SetTextParam(":A0219", std::string(post.rank));
    database.SetTextParam(":A0201DA", std::string(post.kind));
    return Count(database, code,
                 "select count(*) as JOBCOUNT " + kServingPosts + orgCondition +
                     " and A02.A0219 = :A0219 and A02.A0201DA = :A0201DA");
}

} // namespace

std::string CountLabelName(std::string_view field) {
    return "lbl_" + std::string(field);
}

std::vector<TOrgCount> CurrentOrgCounts(TSQLiteDatabase& database, std::string_view code,
                                        OrgType type) {
    std::vector<TOrgCount> counts;
    if (type == OrgType::Group) {
        return counts;
    }
    for (const TStaffingCount& staffing : kStaffingCounts) {
        // With distinct, a person holding two current posts in the subtree counts once in a field.
        const std::string select = "select count(distinct A02.A0000) as JOBCOUNT " + kServingPosts +
                                   InSubtree("A02.A0201", ":C") + " and A01.A0160 in (" +
                                   std::string(staffing.kinds) + ")";
        // The field is a view of a string literal from the table, so the returned list stays valid
        // after this function ends.
        counts.push_back({staffing.field, Count(database, code, select)});
    }
    // Equality instead of InSubtree: the four post counts leave out the posts of lower
    // organisations, which the staffing counts above take in.
    const std::string inOrg =
        type == OrgType::LegalPersonUnit ? "A02.A0201 = :C and A02.A0201D = '1'" : "A02.A0201 = :C";
    for (const TPostCount& post : kCurrentPostCounts) {
        counts.push_back({post.field, PostCount(database, code, inOrg, post)});
    }
    return counts;
}

std::vector<TOrgCount> SubOrgCounts(TSQLiteDatabase& database, std::string_view code) {
    std::array<std::int64_t, kSubOrgPostCounts.size()> posts{};
    // The posts are counted before the list is built, because its first entry needs two of them.
    // With 2 principal and 3 deputy leading posts, the list opens with B0150 = 5, B0151 = 2, B0152
    // = 3.
    for (std::size_t i = 0; i < posts.size(); ++i) {
        posts[i] = PostCount(database, code, IsChildOf("A02.A0201", ":C"), kSubOrgPostCounts[i]);
    }
    // The leading posts below: principal and deputy.
    std::vector<TOrgCount> counts = {{"B0150", posts[0] + posts[1]}};
    counts.reserve(1 + posts.size());
    for (std::size_t i = 0; i < posts.size(); ++i) {
        counts.push_back({kSubOrgPostCounts[i].field, posts[i]});
    }
    return counts;
}

std::vector<TOrgCount> LoadedOrgCounts(TSQLiteDatabase& database, std::string_view code,
                                       OrgType type) {
    std::vector<TOrgCount> counts = CurrentOrgCounts(database, code, type);
    // A legal-person unit ends up with 7 + 5 = 12 entries, a group with none and any other type
    // with 7.
    if (type == OrgType::LegalPersonUnit) {
        const std::vector<TOrgCount> below = SubOrgCounts(database, code);
        counts.insert(counts.end(), below.begin(), below.end());
    }
    return counts;
}

} // namespace osmir::org
