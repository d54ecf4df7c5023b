// The text a tree shows for a code table node: its caption, after its short code when codes are
// shown, followed by the note of an organisation comparison: "【新增机构】" for an organisation
// that is to be created, "【" + its note + "】" for one that matches a node it cannot merge with.
#pragma once

#include <string>

namespace osmir {

class TNodeInfos;

// Whether a tree shows each node's short code (SearchCode) before its caption.
enum class SearchCodeDisplay {
    Hidden,
    Shown,
};

std::string TreeNodeText(const TNodeInfos& node, SearchCodeDisplay searchCode);
// The node carries a comparison's note: it is to be created, or it cannot be merged.
bool HasComparisonNote(const TNodeInfos& node);

} // namespace osmir
