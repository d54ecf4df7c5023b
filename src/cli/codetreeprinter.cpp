// Prints a code table as an indented tree.
#include "cli/codetreeprinter.h"

#include "model/opencode.h"

#include <ostream>
#include <string>

namespace osmir::cli {

namespace {

// Walks a code tree depth first and prints each node before its children, siblings in their linked
// order. A root has depth 0, so its grandchild is indented by four blanks. The recursion goes one
// call deeper per level of the tree.
void PrintNode(std::ostream& out, const TNodeInfos& node, std::size_t depth, const NodeText& text) {
    out << std::string(2 * depth, ' ') << text(node) << '\n';
    for (const TNodeInfos* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        PrintNode(out, *child, depth + 1, text);
    }
}

} // namespace

void PrintCodeTree(std::ostream& out, const TOpenCode& table) {
    PrintCodeTree(out, table, [](const TNodeInfos& node) {
        return std::string(node.GetCode()) + ' ' + std::string(node.GetCaption());
    });
}

void PrintCodeTree(std::ostream& out, const TOpenCode& table, const NodeText& text) {
    for (const TNodeInfos* root : table.Roots()) {
        PrintNode(out, *root, 0, text);
    }
}

} // namespace osmir::cli
