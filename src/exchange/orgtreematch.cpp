// Matching a received package's organisation tree against the database's.
#include "exchange/orgtreematch.h"

#include "base/newidcreator.h"
#include "exchange/orgcodesexhaustederror.h"
#include "model/commonstru.h"
#include "model/opencodestru.h"
#include "model/setcodes.h"

#include <stdexcept>
#include <string>

namespace osmir {

namespace {

// Finds the database organisation that matches an organisation of a received package, or gives a
// new one a free code. BuildPackageTree makes a code table of the package's rows, MatchRoots
// starts a walk from the root down that compares captions, and EnterMaps carries the outcome into
// the identifier maps. The package nodes themselves hold the matches between these steps, so
// EnterMaps has to come after MatchRoots.
constexpr std::string_view kPostOrgMap = "B0111_A0201";
// Takes the new organisations alone, while B0111_A0201 takes the merged ones as well.
constexpr std::string_view kNewOrgMap = "B0111_New";
// New codes count from 1001 and use the counter's last three decimal digits.
constexpr int kCounterStart = 1000;
// Leaves 999 codes, 1001 to 1999; a counter of 2000 would give the segment 000.
constexpr int kCounterEnd = 1999;

std::string_view TypeOf(const TNodeInfos& node) {
    return node.GetAttr("B0194");
}

// The caption is not compared here, because both callers have already found it equal.
bool SameUnit(const TNodeInfos& a, const TNodeInfos& b) {
    return a.GetSearchCode() == b.GetSearchCode() && TypeOf(a) == TypeOf(b);
}

// The next segment of a child counter, "001" for 1001.
std::string NextSegment(int& counter, const TNodeInfos& parent) {
    if (++counter > kCounterEnd) {
        throw EOrgCodesExhausted(std::string(parent.GetCaption()));
    }
    // The leading 1 keeps the zeros: 1007 becomes "1007" and then "007".
    return std::to_string(counter).substr(1);
}

// Where several children have the same caption, the first one is returned.
TNodeInfos* ChildCaptioned(const TNodeInfos& parent, std::string_view caption) {
    for (TNodeInfos* child = parent.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->GetCaption() == caption) {
            return child;
        }
    }
    return nullptr;
}

bool HasChildCoded(const TNodeInfos& parent, std::string_view code) {
    for (const TNodeInfos* child = parent.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (child->GetCode() == code) {
            return true;
        }
    }
    return false;
}

// The map names are constants of this file, so an unknown one is a programming error and not a
// fault of the package.
void Map(TNewIdCreator& ids, std::string_view map, std::string_view from, std::string_view to) {
    if (!ids.SetMapping(map, from, to)) {
        throw std::logic_error("identifier map " + std::string(map) + " is not registered");
    }
}

} // namespace

TOpenCodeTable& TOrgTreeMatch::BuildPackageTree(TOpenCodeStru& codeTables,
                                                const TCommonStru& orgSet) {
    const auto fill = [&orgSet](std::string_view, pugi::xml_node root) {
        // Items left from an earlier fill would otherwise stand beside the new ones.
        root.remove_children();
        const auto valueOf = [&orgSet](const TValueStru& row, std::string_view field) {
            // A field that the set does not have gives an empty text, so the item is still added.
            const TFieldInfo* info = orgSet.FindField(field);
            return info == nullptr ? std::string()
                                   : row.Values[static_cast<std::size_t>(info->Index())].Value;
        };
        for (int r = 0; r < orgSet.RowCount(); ++r) {
            const TValueStru& row = orgSet.GetRow(r);
            const std::string type = valueOf(row, kOrgTypeField);
            pugi::xml_node item = root.append_child("item");
            item.append_attribute("Code").set_value(valueOf(row, kOrgKey).c_str());
            item.append_attribute("SupCode").set_value(valueOf(row, kOrgParentField).c_str());
            item.append_attribute("Caption").set_value(valueOf(row, "B0101").c_str());
            item.append_attribute("SearchCode").set_value(valueOf(row, "B0114").c_str());
            item.append_attribute("B0194").set_value(type.c_str());
            item.append_attribute("CanChoose")
                .set_value(type == kLegalPersonUnit || type == kInternalDepartment ? "1" : "0");
        }
    };
    return *codeTables.GetCustomTable(kPackageTableKey, fill);
}

TOrgTreeMatch::TOrgTreeMatch(TOpenCode& packageTree, TOpenCode& databaseTree)
    : packageTree_(packageTree), databaseTree_(databaseTree) {}

// Both roots must exist and agree in caption, search code and type. On false no node has been
// changed.
bool TOrgTreeMatch::MatchRoots() {
    TNodeInfos* packageRoot = packageTree_.RootNode();
    TNodeInfos* databaseRoot = databaseTree_.RootNode();
    if (packageRoot == nullptr || databaseRoot == nullptr ||
        packageRoot->GetCaption() != databaseRoot->GetCaption() ||
        !SameUnit(*packageRoot, *databaseRoot)) {
        return false;
    }
    packageRoot->SetMatchedNode(databaseRoot);
    packageRoot->SetMatchCode(databaseRoot->GetCode());
    MatchChildren(*packageRoot, *databaseRoot);
    return true;
}

// Children whose caption exists under the database node are merged or marked as unmergeable, the
// others are numbered as new. If the database node 001 has the children 001.001 and 001.003, two
// new children get 001.002 and 001.004.
void TOrgTreeMatch::MatchChildren(TNodeInfos& packageNode, TNodeInfos& databaseNode) {
    int counter = kCounterStart;
    for (TNodeInfos* child = packageNode.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (TNodeInfos* same = ChildCaptioned(databaseNode, child->GetCaption())) {
            // Set even when the units differ: a matched node with an empty match code is how
            // EnterMaps recognises an unmergeable organisation.
            child->SetMatchedNode(same);
            if (SameUnit(*child, *same)) {
                child->SetMatchCode(same->GetCode());
                MatchChildren(*child, *same);
            } else {
                child->SetMatchCode({}); // unmergeable: its subtree is not looked at
            }
            continue;
        }
        std::string candidate;
        // The counter runs on from one new child to the next. HasChildCoded sees only the codes in
        // the database tree, so a restart at 001 could give two new children the same code.
        do {
            candidate =
                std::string(databaseNode.GetCode()) + "." + NextSegment(counter, databaseNode);
        } while (HasChildCoded(databaseNode, candidate));
        child->SetMatchCode(candidate);
        NumberSubtree(*child);
    }
}

void TOrgTreeMatch::NumberSubtree(TNodeInfos& packageNode) {
    int counter = kCounterStart;
    for (TNodeInfos* child = packageNode.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        // The parent's match code has to be set before its children are numbered. The parent is
        // new to the database, so no existing child can clash and no check is needed: below
        // 001.002 come 001.002.001, 001.002.002 and so on.
        child->SetMatchCode(std::string(packageNode.GetMatchCode()) + "." +
                            NextSegment(counter, packageNode));
        NumberSubtree(*child);
    }
}

TOrgTreeMatch::TSummary TOrgTreeMatch::EnterMaps(TNewIdCreator& ids) {
    // Removes the mappings of an earlier package, which would otherwise mix with these.
    ids.ClearMaps();
    TSummary summary;
    for (std::size_t i = 0; i < packageTree_.NodeCount(); ++i) {
        TNodeInfos& node = packageTree_.GetNode(i);
        const std::string code(node.GetCode());
        const std::string matchCode(node.GetMatchCode());
        // The walk gives nodes below an unmergeable one neither a match code nor a matched node,
        // so they pass both branches and enter no map.
        if (!matchCode.empty()) {
            Map(ids, kPostOrgMap, code, matchCode);
            if (node.MatchedNode() == nullptr) {
                summary.HasNew = true;
                Map(ids, kNewOrgMap, code, matchCode);
            }
        } else if (node.MatchedNode() != nullptr) {
            summary.HasUnmergeable = true;
            // The summary points into the package tree and must not be used after that tree is
            // gone or rebuilt.
            summary.Unmergeable.push_back(&node);
            node.SetMatchInfo(kUnmergeableInfo);
        }
    }
    return summary;
}

} // namespace osmir
