// What a tree showing a code table decides.
#include "model/codetree.h"

#include "model/nodeinfos.h"
#include "model/opencode.h"

#include <algorithm>

namespace osmir {

// Answers a tree view's questions about a code table: rows, images and searches. The constructor
// walks each sibling chain once and records both directions, parent to children and node to row,
// which Children and Row then only look up. Only nodes with children get an entry in children_.
// The two searches work on the table itself and need no rows.
TCodeTreeRows::TCodeTreeRows(const TOpenCode& table) : topLevel_(table.Roots()) {
    for (std::size_t row = 0; row < topLevel_.size(); ++row) {
        rows_[topLevel_[row]] = row;
    }
    for (std::size_t index = 0; index < table.NodeCount(); ++index) {
        const TNodeInfos& node = table.GetNode(index);
        if (node.FirstChild() == nullptr) {
            continue;
        }
        std::vector<TNodeInfos*>& children = children_[&node];
        for (TNodeInfos* child = node.FirstChild(); child != nullptr;
             child = child->NextSibling()) {
            rows_[child] = children.size();
            children.push_back(child);
        }
    }
}

const std::vector<TNodeInfos*>& TCodeTreeRows::Children(const TNodeInfos* parent) const {
    // Static, because a reference to it is returned for nodes without children.
    static const std::vector<TNodeInfos*> kNone;
    if (parent == nullptr) {
        return topLevel_;
    }
    const auto found = children_.find(parent);
    return found == children_.end() ? kNone : found->second;
}

std::size_t TCodeTreeRows::Row(const TNodeInfos& node) const {
    // Throws std::out_of_range for a node that was not in the table when the rows were made.
    return rows_.at(&node);
}

int TreeNodeImageIndex(const TNodeInfos& node, NodeImageState state) {
    const int normal = node.GetCanChoose() == "0" ? 2 : 0;
    // The selected image directly follows the normal one: a grouping node gives 2, or 3 while
    // selected.
    return state == NodeImageState::Selected ? normal + 1 : normal;
}

namespace {

bool BeginsCode(const TNodeInfos* node, std::string_view code) {
    return code.starts_with(node->GetCode());
}

} // namespace

const TNodeInfos* LocateByCodePrefix(const TOpenCode& table, std::string_view code) {
    const auto& roots = table.Roots();
    const auto root = std::ranges::find_if(
        roots, [code](const TNodeInfos* node) { return BeginsCode(node, code); });
    const TNodeInfos* node = root == roots.end() ? nullptr : *root;
    while (node != nullptr && node->GetCode() != code) {
        const TNodeInfos* child = node->FirstChild();
        while (child != nullptr && !BeginsCode(child, code)) {
            child = child->NextSibling();
        }
        // The first matching child is final, with no way back to its siblings. For "001.002" the
        // walk goes from "001" to "001.002"; if no child fits, node becomes null and the result is
        // none, not the nearest ancestor.
        node = child;
    }
    return node;
}

const TNodeInfos* FindNextByCaption(const TOpenCode& table, const TNodeInfos* after,
                                    std::string_view text) {
    std::size_t index = 0;
    if (after != nullptr) {
        while (index < table.NodeCount() && &table.GetNode(index) != after) {
            ++index;
        }
        // Steps past `after` itself: from node 3 the search starts at 4. If `after` is not in the
        // table, index is already past the end and nothing is found.
        ++index;
    }
    for (; index < table.NodeCount(); ++index) {
        const TNodeInfos& node = table.GetNode(index);
        if (node.GetCaption().find(text) != std::string_view::npos) {
            return &node;
        }
    }
    return nullptr;
}

} // namespace osmir
