// Reading the encoding from an XML declaration, raw or parsed.
#include "model/xmldeclaration.h"

#include "model/xmllookup.h"

namespace osmir::xml {

namespace {

constexpr std::string_view kUtf8 = "UTF-8";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value of pseudo-attribute `name` inside the declaration text, empty when absent.
std::string PseudoAttribute(std::string_view declaration, std::string_view name) {
    std::size_t position = 0;
    while ((position = declaration.find(name, position)) != std::string_view::npos) {
        std::size_t next = position + name.size();
        const bool startsWord = position > 0 && IsBlank(declaration[position - 1]);
        position = next;
        if (!startsWord) {
            continue;
        }
        while (next < declaration.size() && IsBlank(declaration[next])) {
            ++next;
        }
        if (next >= declaration.size() || declaration[next] != '=') {
            continue;
        }
        ++next;
        while (next < declaration.size() && IsBlank(declaration[next])) {
            ++next;
        }
        if (next >= declaration.size() || (declaration[next] != '"' && declaration[next] != '\'')) {
            continue;
        }
        const std::size_t end = declaration.find(declaration[next], next + 1);
        if (end == std::string_view::npos) {
            return {};
        }
        return std::string(declaration.substr(next + 1, end - next - 1));
    }
    return {};
}

} // namespace

std::string DeclaredEncoding(std::string_view textStart) {
    if (textStart.starts_with("\xEF\xBB\xBF")) {
        return std::string(kUtf8);
    }
    if (!textStart.starts_with("<?xml") || textStart.size() < 6 || !IsBlank(textStart[5])) {
        return std::string(kUtf8);
    }
    const std::size_t end = textStart.find("?>");
    const std::string encoding = PseudoAttribute(textStart.substr(0, end), "encoding");
    return encoding.empty() ? std::string(kUtf8) : encoding;
}

std::string DeclaredEncoding(const pugi::xml_document& document) {
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_declaration) {
            // Exactly "encoding", as the raw text is read when the document loads: any other
            // spelling would save the text in an encoding its reader does not see.
            const std::string encoding = node.attribute("encoding").value();
            return encoding.empty() ? std::string(kUtf8) : encoding;
        }
    }
    return std::string(kUtf8);
}

} // namespace osmir::xml
