// What a tree showing a code table decides: the rows of each level, the image of a node, the
// node a code leads to by walking down hierarchical codes, and the next node with a caption.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace osmir {

class TNodeInfos;
class TOpenCode;

// The children of every node of a table as rows, so that a tree asks for row n of a level or
// for the row of a node without walking the sibling chain. Made anew after every rebuild: it
// points into the table's nodes.
class TCodeTreeRows {
public:
    TCodeTreeRows() = default;
    explicit TCodeTreeRows(const TOpenCode& table);

    // The children of parent in chain order; the top-level nodes for none.
    const std::vector<TNodeInfos*>& Children(const TNodeInfos* parent) const;
    // The position of the node among its parent's children (or among the top-level nodes).
    std::size_t Row(const TNodeInfos& node) const;

private:
    std::vector<TNodeInfos*> topLevel_;
    std::unordered_map<const TNodeInfos*, std::vector<TNodeInfos*>> children_;
    std::unordered_map<const TNodeInfos*, std::size_t> rows_;
};

// The image list index of a node: 0 (1 while selected) for a node that can be chosen, 2 (3)
// for a grouping node, whose CanChoose is "0".
enum class NodeImageState {
    Normal,
    Selected,
};
int TreeNodeImageIndex(const TNodeInfos& node, NodeImageState state);

// The node of that code reached from the top level by descending, at every level, into the
// first node whose code begins the wanted code; none when a level has no such node. Codes are
// hierarchical ("001", "001.001"), so a flat table with "1" before "11" never reaches "11".
const TNodeInfos* LocateByCodePrefix(const TOpenCode& table, std::string_view code);

// The first node after `after` in load order (from the first node when none) whose caption
// contains the text, letter case kept; none when no later node matches. No wrap-around.
const TNodeInfos* FindNextByCaption(const TOpenCode& table, const TNodeInfos* after,
                                    std::string_view text);

} // namespace osmir
