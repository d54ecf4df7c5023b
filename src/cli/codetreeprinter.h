// Prints a code table as an indented tree: one node per line, two blanks per level, its code
// and its caption, or the text a caller makes of the node.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace osmir {
class TNodeInfos;
class TOpenCode;
} // namespace osmir

namespace osmir::cli {

using NodeText = std::function<std::string(const TNodeInfos& node)>;

void PrintCodeTree(std::ostream& out, const TOpenCode& table);
void PrintCodeTree(std::ostream& out, const TOpenCode& table, const NodeText& text);

} // namespace osmir::cli
