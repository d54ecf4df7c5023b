// Prints a code table as an indented tree.
#include "cli/codetreeprinter.h"

#include "model/opencode.h"

#include <ostream>
#include <string>

namespace osmir::cli {

namespace {

void PrintNode(std::ostream& out, const TNodeInfos& node, std::size_t depth) {
    out << std::string(2 * depth, ' ') << node.GetCode() << ' ' << node.GetCaption() << '\n';
    for (const TNodeInfos* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        PrintNode(out, *child, depth + 1);
    }
}

} // namespace

void PrintCodeTree(std::ostream& out, const TOpenCode& table) {
    for (const TNodeInfos* root : table.Roots()) {
        PrintNode(out, *root, 0);
    }
}

} // namespace osmir::cli
