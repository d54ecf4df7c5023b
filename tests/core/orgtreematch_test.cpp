// Matching a package's organisation tree against the database's: the three node states, the
// codes of new organisations, the root check, the identifier maps and the texts trees show.
#include "base/newidcreator.h"
#include "exchange/orgcodesexhaustederror.h"
#include "exchange/orgtreematch.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "model/treenodetext.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace osmir {
namespace {

// Compares two organisation trees built from flat lists of rows and checks the result the user
// sees. The fixture writes one list into a package's organisation set and the other into a custom
// code table, then lets TOrgTreeMatch match the two roots and enter the outcome in the identifier
// maps. Tests read the outcome from the nodes of the package's tree, found again as the custom
// table "match", and from the maps. The trees, the package and the maps belong to the fixture, so
// a second match within one test starts on what the first left behind.
struct Org {
    std::string code, parent, name, unitCode, type;
};
using Orgs = std::vector<Org>;

// The children hold the numbers 001 and 002, so a new organisation under the root is expected to
// get 001.001.003. Changing these rows changes the codes that several tests expect.
const Orgs kDatabase = {
    {"001.001", "", "省局", "R1", "1"},
    {"001.001.001", "001.001", "办公室", "", "2"},
    {"001.001.002", "001.001", "一处", "", "2"},
};

class OrgTreeMatch : public ::testing::Test {
protected:
    // The three maps are added before any test runs, because EnterMaps and the tests address them
    // by name. The field definitions are loaded here too, since PackageTree dereferences the
    // organisation set and looks its fields up by name.
    OrgTreeMatch() : ids(256) {
        for (const char* map : {"B0111_New", "B0111_A0201", "A0000_Cancel"}) {
            ids.AddMap(map);
        }
        package.LoadFromFile(AppPaths(test::BuiltProgramDir()).FieldDefinitionsFile(),
                             PackageForm::Plain);
    }

    // The callback captures the list by reference and is therefore only good while the caller's
    // list lives.
    TOpenCode& DatabaseTree(const Orgs& orgs) {
        return *tables.GetCustomTable("B011", [&orgs](std::string_view, pugi::xml_node root) {
            // Starts from an empty root, so that items of an earlier fill cannot stay beside the
            // new ones. Tests that loop over cases build this tree more than once on the same
            // fixture.
            root.remove_children();
            for (const Org& org : orgs) {
                pugi::xml_node item = root.append_child("item");
                item.append_attribute("Code").set_value(org.code.c_str());
                item.append_attribute("SupCode").set_value(org.parent.c_str());
                item.append_attribute("Caption").set_value(org.name.c_str());
                item.append_attribute("SearchCode").set_value(org.unitCode.c_str());
                item.append_attribute("B0194").set_value(org.type.c_str());
            }
        });
    }

    // Goes through the package's own data set instead of filling a tree directly, so the tests
    // also cover how BuildPackageTree turns rows into nodes. A row's parent comes from B0121, not
    // from cutting its code.
    TOpenCode& PackageTree(const Orgs& orgs) {
        TCommonStru& set = *package.OrgSet();
        // Rows of an earlier case would otherwise appear in the next tree as well.
        set.ClearData(DeletedRows::Discard);
        for (const Org& org : orgs) {
            set.Append();
            set.FieldByName("B0111").SetValue(org.code);
            set.FieldByName("B0121").SetValue(org.parent);
            set.FieldByName("B0101").SetValue(org.name);
            set.FieldByName("B0114").SetValue(org.unitCode);
            set.FieldByName("B0194").SetValue(org.type);
            set.PostRow();
        }
        return TOrgTreeMatch::BuildPackageTree(tables, set);
    }

    // Matches the package's tree against the database's and enters the maps.
    TOrgTreeMatch::TSummary Match(const Orgs& packageOrgs, const Orgs& databaseOrgs = kDatabase) {
        TOpenCode& packageTree = PackageTree(packageOrgs);
        TOrgTreeMatch match(packageTree, DatabaseTree(databaseOrgs));
        // MatchRoots also works down through the children and gives out the new codes, which is
        // why it can throw EOrgCodesExhausted. It has to run before EnterMaps, which records what
        // it decided.
        EXPECT_TRUE(match.MatchRoots());
        return match.EnterMaps(ids);
    }

    // Looks in the package's tree, so codes are the package's, not the database's. A code that is
    // not there throws with its name, which fails the test readably where a null dereference would
    // crash it. Call it after a tree has been built.
    const TNodeInfos& Node(std::string_view code) {
        const TNodeInfos* node = tables.GetCustomTable("match")->FindNode(code);
        if (node == nullptr) {
            throw std::runtime_error("no node " + std::string(code));
        }
        return *node;
    }

    // Gives only the new value. To check that a code has no entry, the tests ask Translate for its
    // result, which is then 1.
    std::string Mapped(std::string_view map, std::string_view code) const {
        return ids.Translate(map, code).newValue;
    }

    TOpenCodeStru tables;
    TPsnStru package;
    TNewIdCreator ids;
};

// 办公室 is found in the database and keeps its code. 二处 and 三处 are not, so they take the next
// numbers after 001 and 002: package code 005 becomes 003 and 007 becomes 004. A new parent has no
// database children, so numbering below it begins again at 001, and 007.009 becomes 004.001.
TEST_F(OrgTreeMatch, NewSiblingsFollowTheDatabaseChildrenAndTheirChildrenCountFromOne) {
    const auto summary = Match({
        {"001.001", "", "省局", "R1", "1"},
        {"001.001.001", "001.001", "办公室", "", "2"},
        {"001.001.005", "001.001", "二处", "", "2"},
        {"001.001.005.001", "001.001.005", "二处一科", "", "2"},
        {"001.001.005.002", "001.001.005", "二处二科", "", "2"},
        {"001.001.007", "001.001", "三处", "", "2"},
        {"001.001.007.009", "001.001.007", "三处一科", "", "2"},
    });
    EXPECT_TRUE(summary.HasNew);
    EXPECT_FALSE(summary.HasUnmergeable);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"001.001", "001.001"},
        {"001.001.001", "001.001.001"},
        {"001.001.005", "001.001.003"},
        {"001.001.005.001", "001.001.003.001"},
        {"001.001.005.002", "001.001.003.002"},
        {"001.001.007", "001.001.004"},
        {"001.001.007.009", "001.001.004.001"},
    };
    for (const auto& [code, local] : expected) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Node(code).GetMatchCode(), local);
        // B0111_A0201 has an entry for matched and new organisations alike, whereas B0111_New has
        // entries for the new ones only, as the checks after the loop show.
        EXPECT_EQ(Mapped("B0111_A0201", code), local);
    }
    EXPECT_EQ(Mapped("B0111_New", "001.001.005"), "001.001.003");
    EXPECT_EQ(Mapped("B0111_New", "001.001.007.009"), "001.001.004.001");
    EXPECT_EQ(ids.Translate("B0111_New", "001.001.001").result, 1) << "matched is not new";
    EXPECT_EQ(Node("001.001.001").MatchedNode()->GetCode(), "001.001.001");
    EXPECT_EQ(Node("001.001.005").MatchedNode(), nullptr);
}

// The database holds 001 and 003, so the new organisation fills the gap at 002. Counting on from
// the highest number would give 004, and counting the children would give 003, which is taken.
TEST_F(OrgTreeMatch, ANewCodeSkipsCodesTheDatabaseChildrenHold) {
    Match({{"001.001", "", "省局", "R1", "1"}, {"001.001.009", "001.001", "新处", "", "2"}},
          {{"001.001", "", "省局", "R1", "1"},
           {"001.001.001", "001.001", "办公室", "", "2"},
           {"001.001.003", "001.001", "三处", "", "2"}});
    EXPECT_EQ(Node("001.001.009").GetMatchCode(), "001.001.002");
}

// An equal name is enough to pair two nodes, but a different unit code or type then makes the pair
// unmergeable. Such a node keeps its MatchedNode and has no match code and no entry in
// B0111_A0201, while its sibling 一处 is still matched as usual.
TEST_F(OrgTreeMatch, SameNameWithAnotherUnitCodeOrTypeCannotBeMerged) {
    struct Case {
        const char* what = nullptr;
        Org child;
    };
    for (const Case& c : {Case{"unit code", {"001.001.001", "001.001", "办公室", "X9", "2"}},
                          Case{"type", {"001.001.001", "001.001", "办公室", "", "1"}}}) {
        SCOPED_TRACE(c.what);
        const auto summary = Match({{"001.001", "", "省局", "R1", "1"},
                                    c.child,
                                    {"001.001.001.001", "001.001.001", "科", "", "2"},
                                    {"001.001.002", "001.001", "一处", "", "2"}});
        EXPECT_TRUE(summary.HasUnmergeable);
        EXPECT_FALSE(summary.HasNew) << "the unmergeable node's children are not looked at";
        const TNodeInfos& node = Node("001.001.001");
        EXPECT_EQ(node.MatchedNode()->GetCode(), "001.001.001");
        EXPECT_EQ(node.GetMatchCode(), "");
        EXPECT_EQ(node.GetMatchInfo(), "无法合并");
        EXPECT_EQ(Node("001.001.001.001").GetMatchCode(), "");
        EXPECT_EQ(ids.Translate("B0111_A0201", "001.001.001").result, 1);
        EXPECT_EQ(Mapped("B0111_A0201", "001.001.002"), "001.001.002");
    }
}

// Each case differs from the database's root in one respect, and an empty package has no root to
// compare. The match is built directly here because the fixture's Match expects the roots to
// agree.
TEST_F(OrgTreeMatch, RootsMustAgreeInNameUnitCodeAndType) {
    struct Case {
        const char* what;
        Orgs package;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"equal", {{"001.001", "", "省局", "R1", "1"}}, true},
        {"name", {{"001.001", "", "市局", "R1", "1"}}, false},
        {"unit code", {{"001.001", "", "省局", "R2", "1"}}, false},
        {"type", {{"001.001", "", "省局", "R1", "3"}}, false},
        {"no root", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOrgTreeMatch match(PackageTree(c.package), DatabaseTree(kDatabase));
        EXPECT_EQ(match.MatchRoots(), c.matches);
    }
}

TEST_F(OrgTreeMatch, EnteringTheMapsForgetsTheLastReceive) {
    // Neither code seeded here occurs in the package matched below, so EnterMaps has no reason to
    // enter them again. Result 1 afterwards shows that both maps were emptied, including
    // A0000_Cancel, which no organisation code goes into.
    ids.SetMapping("B0111_New", "001.001.777", "001.001.009");
    std::string marker;
    ids.TranslateOrCreate("A0000_Cancel", "someone", marker);
    Match({{"001.001", "", "省局", "R1", "1"}});
    EXPECT_EQ(ids.Translate("B0111_New", "001.001.777").result, 1);
    EXPECT_EQ(ids.Translate("A0000_Cancel", "someone").result, 1);
}

// The 1000 children lie under a new organisation, where no number is taken yet. Numbers run from
// 001 to 999, so the last child finds none left.
TEST_F(OrgTreeMatch, AThousandthNewChildIsRefused) {
    Orgs orgs = {{"001.001", "", "省局", "R1", "1"}, {"001.001.100", "001.001", "新处", "", "2"}};
    for (int i = 0; i < 1000; ++i) {
        // The unpadded package codes do no harm, as new codes do not depend on them; the codes and
        // names only have to differ from one another.
        orgs.push_back(
            {"001.001.100." + std::to_string(i), "001.001.100", "科" + std::to_string(i), "", "2"});
    }
    TOrgTreeMatch match(PackageTree(orgs), DatabaseTree(kDatabase));
    EXPECT_THROW(match.MatchRoots(), EOrgCodesExhausted);
}

// The unit code stands before the caption only when it is to be shown, and the state in brackets
// follows in either setting. A matched node has no state text, as the root shows.
TEST_F(OrgTreeMatch, TreesShowTheStateAfterTheCaption) {
    Match({{"001.001", "", "省局", "R1", "1"},
           {"001.001.001", "001.001", "办公室", "Z", "2"},
           {"001.001.009", "001.001", "新处", "N1", "2"}});
    EXPECT_EQ(TreeNodeText(Node("001.001"), SearchCodeDisplay::Shown), "R1:省局");
    EXPECT_EQ(TreeNodeText(Node("001.001"), SearchCodeDisplay::Hidden), "省局");
    EXPECT_EQ(TreeNodeText(Node("001.001.001"), SearchCodeDisplay::Hidden), "办公室【无法合并】");
    EXPECT_EQ(TreeNodeText(Node("001.001.009"), SearchCodeDisplay::Shown), "N1:新处【新增机构】");
}

} // namespace
} // namespace osmir
