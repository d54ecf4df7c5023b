// How many posts and staff an organisation actually has, shown beside its planned numbers: a
// person counts only while serving (A01.A0163 = "1"), a post only while current
// (A02.A0278 = "1").
#pragma once

#include "org/orgtype.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TSQLiteDatabase;
}

namespace osmir::org {

// One actual count, shown in the label "lbl_" followed by the planned field's name.
struct TOrgCount {
    std::string_view field;
    std::int64_t count;

    bool operator==(const TOrgCount&) const = default;
};

// The seven counts of the organisation itself (B0196, B0197, B0198: distinct persons in it and
// below it by kind of staffing; B0183, B0185, B0188, B0189: posts in it by rank and kind). A
// legal-person unit counts only the posts held in a unit (A0201D = "1"); an internal body all.
// A group has no counts: the list is empty.
std::vector<TOrgCount> CurrentOrgCounts(TSQLiteDatabase& database, std::string_view code,
                                        OrgType type);

// The five counts of the posts in the direct children of a legal-person unit (B0151 to B0154
// by rank and kind, B0150 = B0151 + B0152); posts, not persons.
std::vector<TOrgCount> SubOrgCounts(TSQLiteDatabase& database, std::string_view code);

// What the editor shows when it loads an organisation of that type: the current counts, and
// for a legal-person unit the sub-organisation counts after them.
std::vector<TOrgCount> LoadedOrgCounts(TSQLiteDatabase& database, std::string_view code,
                                       OrgType type);

// The label of a count: "lbl_" and the field.
std::string CountLabelName(std::string_view field);

} // namespace osmir::org
