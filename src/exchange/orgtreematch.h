// Matching a received package's organisation tree against the database's before a receive.
// Each package organisation ends in one of three states: matched (the database's own: same
// name, unit code and type under a matched parent), new (missing in the database: it gets a new
// code below its matched parent), or unmergeable (same name under the same parent but another
// unit code or type: it blocks the receive).
#pragma once

#include <string_view>
#include <vector>

namespace osmir {

class TCommonStru;
class TNewIdCreator;
class TNodeInfos;
class TOpenCode;
class TOpenCodeStru;
class TOpenCodeTable;

class TOrgTreeMatch {
public:
    // The key of the package tree among the code tables.
    static constexpr std::string_view kPackageTableKey = "match";
    static constexpr std::string_view kUnmergeableInfo = "无法合并";

    // The code table "match" filled afresh with one node per row of the package's organisation
    // set (Code B0111, SupCode B0121, Caption B0101, SearchCode B0114, B0194, CanChoose).
    static TOpenCodeTable& BuildPackageTree(TOpenCodeStru& codeTables, const TCommonStru& orgSet);

    // Both trees must stay unchanged while the match is used.
    TOrgTreeMatch(TOpenCode& packageTree, TOpenCode& databaseTree);

    // True when both trees have a root and the roots agree in caption, unit code (SearchCode)
    // and type (B0194); then the package root is matched with the database root and the
    // subtrees below them are matched. Throws EOrgCodesExhausted when new codes run out.
    bool MatchRoots();
    // Matches the children of a matched pair, numbering new ones after the database's children.
    void MatchChildren(TNodeInfos& packageNode, TNodeInfos& databaseNode);
    // New codes for the whole subtree of a new node, below the node's own new code.
    void NumberSubtree(TNodeInfos& packageNode);

    struct TSummary {
        bool HasNew = false;
        bool HasUnmergeable = false;
        std::vector<const TNodeInfos*> Unmergeable; // in the package tree, in load order
    };
    // Empties the identifier maps, then enters every matched and new organisation into
    // "B0111_A0201" and every new one into "B0111_New"; unmergeable nodes get their note.
    TSummary EnterMaps(TNewIdCreator& ids);

private:
    TOpenCode& packageTree_;
    TOpenCode& databaseTree_;
};

} // namespace osmir
