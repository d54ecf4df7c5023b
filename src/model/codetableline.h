// One line of the code table file: Code "=" SupCode "`" Caption "|" CanChoose.
#pragma once

#include <pugixml.hpp>

#include <string_view>

namespace osmir {

// Views into the parsed line.
struct TCodeTableLine {
    std::string_view Code;      // before the first "="; empty without "="
    std::string_view SupCode;   // up to the first "`" after it; empty without "`"
    std::string_view Caption;   // up to the next "|"; empty without "|"
    std::string_view CanChoose; // the rest after that "|", or the whole rest without "|"
};

TCodeTableLine ParseCodeTableLine(std::string_view line);

// Appends the node element of a line to a table's root; its SearchCode is its Code.
void AppendCodeTableNode(pugi::xml_node root, const TCodeTableLine& line);

} // namespace osmir
