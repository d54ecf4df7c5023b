// The text a tree shows for a code table node.
#include "model/treenodetext.h"

#include "model/nodeinfos.h"

namespace osmir {

std::string TreeNodeText(const TNodeInfos& node, SearchCodeDisplay searchCode) {
    std::string text;
    if (searchCode == SearchCodeDisplay::Shown && !node.GetSearchCode().empty()) {
        text.append(node.GetSearchCode()).append(":");
    }
    text.append(node.GetCaption());
    // A node with both a match and a match code, or with neither, gets no note.
    if (node.MatchedNode() != nullptr && node.GetMatchCode().empty()) {
        text.append("【").append(node.GetMatchInfo()).append("】");
    } else if (node.MatchedNode() == nullptr && !node.GetMatchCode().empty()) {
        text.append("【新增机构】");
    }
    return text;
}

bool HasComparisonNote(const TNodeInfos& node) {
    // Both sides are true for a match without a code, both false for a code without a match: the
    // two cases in which TreeNodeText adds a note.
    return (node.MatchedNode() != nullptr) == node.GetMatchCode().empty();
}

} // namespace osmir
