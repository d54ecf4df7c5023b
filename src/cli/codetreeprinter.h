// Prints a code table as an indented tree: one node per line, two blanks per level, its code
// and its caption.
#pragma once

#include <iosfwd>

namespace osmir {
class TOpenCode;
}

namespace osmir::cli {

void PrintCodeTree(std::ostream& out, const TOpenCode& table);

} // namespace osmir::cli
