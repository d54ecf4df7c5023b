// Databases for the organisation editor's tests: the exchange tests' scratch database with its
// code tables, plus persons with posts described by what the editor's counts look at.
#pragma once

#include "exchangefixture.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"

#include <string>
#include <vector>

namespace osmir::test {

// A post as the counts see it.
struct PostRow {
    std::string org;           // A0201
    std::string rank = "1";    // A0219: "1" leading, "2" non-leading
    std::string kind = "1";    // A0201DA: "1" principal, "3" deputy
    std::string inUnit = "1";  // A0201D
    std::string current = "1"; // A0278
};

// A person as the counts see it, with posts.
struct StaffRow {
    std::string staffing; // A01.A0160
    std::vector<PostRow> posts;
    std::string serving = "1"; // A01.A0163
};

class OrgEditorTest : public ExchangeTest {
protected:
    void AddStaff(const StaffRow& staff) {
        const std::string key = NewKey();
        InsertRow(Database(), "A01",
                  {{"A0000", key},
                   {"A0101", "某人"},
                   {"A0160", staff.staffing},
                   {"A0163", staff.serving}});
        for (const PostRow& post : staff.posts) {
            InsertRow(Database(), "A02",
                      {{"A0200", NewKey()},
                       {"A0000", key},
                       {"A0201", post.org},
                       {"A0219", post.rank},
                       {"A0201DA", post.kind},
                       {"A0201D", post.inUnit},
                       {"A0278", post.current}});
        }
    }
    static TCommonStru& Orgs() { return *WorkingPsnStru().OrgSet(); }
    std::string Stored(const std::string& code, const std::string& field) {
        Database().SetTextParam(":B0111", code);
        return Database().QueryText("select " + field + " from B01 where B0111 = :B0111");
    }
};

} // namespace osmir::test
