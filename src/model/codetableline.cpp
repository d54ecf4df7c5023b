// One line of the code table file.
#include "model/codetableline.h"

#include <tuple>
#include <utility>

namespace osmir {

namespace {

// The text before the separator and the rest after it; without the separator, nothing before
// it and the whole text as the rest.
std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return {std::string_view{}, text};
    }
    return {text.substr(0, at), text.substr(at + 1)};
}

void AppendAttribute(pugi::xml_node element, const char* name, std::string_view value) {
    element.append_attribute(name).set_value(value.data(), value.size());
}

} // namespace

TCodeTableLine ParseCodeTableLine(std::string_view line) {
    TCodeTableLine parsed;
    std::string_view rest;
    std::tie(parsed.Code, rest) = SplitAt(line, '=');
    std::tie(parsed.SupCode, rest) = SplitAt(rest, '`');
    std::tie(parsed.Caption, parsed.CanChoose) = SplitAt(rest, '|');
    return parsed;
}

void AppendCodeTableNode(pugi::xml_node root, const TCodeTableLine& line) {
    pugi::xml_node element = root.append_child("node");
    AppendAttribute(element, "Code", line.Code);
    AppendAttribute(element, "SupCode", line.SupCode);
    AppendAttribute(element, "Caption", line.Caption);
    AppendAttribute(element, "CanChoose", line.CanChoose);
    AppendAttribute(element, "SearchCode", line.Code);
}

} // namespace osmir
