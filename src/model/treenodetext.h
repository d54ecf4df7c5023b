// The text a tree shows for a code table node: its caption, after its short code when codes are
// shown, followed by the note of an organisation comparison: "【新增机构】" for an organisation
// that is to be created, "【" + its note + "】" for one that matches a node it cannot merge with.
#pragma once

#include <string>

namespace osmir {

class TNodeInfos;

std::string TreeNodeText(const TNodeInfos& node, bool showSearchCode);

} // namespace osmir
