// Case-insensitive element and attribute lookups of package documents.
#include "model/xmllookup.h"

#include "base/asciicase.h"

#include <algorithm>

namespace osmir::xml {

namespace {

// Searches a pugixml tree by walking siblings and comparing names through SameName, so the lookups
// share one folding rule. A miss gives an empty node or attribute, which can still be queried:
// AttributeText relies on this to read a missing attribute as empty text. SetAttributeText looks
// for an existing attribute before it appends one, and the table search recurses through the
// elements below its start.
pugi::xml_node FindTableBelow(pugi::xml_node parent, std::string_view elementName,
                              std::string_view id) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // An element without an "id" reads as having an empty one, so an empty `id` matches the
        // first element of that name that has none.
        if (SameName(child.name(), elementName) && SameName(AttributeText(child, "id"), id)) {
            return child;
        }
        // The whole subtree of a child is searched before its next sibling, even when the child
        // has the right name but another id, so nested tables are found.
        if (const pugi::xml_node found = FindTableBelow(child, elementName, id)) {
            return found;
        }
    }
    return {};
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(a, b);
}

bool IsXmlName(std::string_view name) {
    // The parameter is unsigned because plain char may be signed: a byte such as 0xE4 would then
    // be negative and fail the test against 0x80.
    const auto startChar = [](unsigned char c) {
        return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
               c == ':';
    };
    const auto nameChar = [&startChar](unsigned char c) {
        return startChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    };
    // The empty test guards front() and begin() + 1. "a1" passes, while "1a" fails on its first
    // character and "a b" on the blank.
    return !name.empty() && startChar(static_cast<unsigned char>(name.front())) &&
           std::all_of(name.begin() + 1, name.end(),
                       [&nameChar](char c) { return nameChar(static_cast<unsigned char>(c)); });
}

std::string FoldedName(std::string_view name) {
    return LowerAscii(name);
}

pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && SameName(child.name(), name)) {
            return child;
        }
    }
    return {};
}

pugi::xml_attribute AttributeNamed(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (SameName(attribute.name(), name)) {
            return attribute;
        }
    }
    return {};
}

std::string AttributeText(pugi::xml_node node, std::string_view name) {
    return AttributeNamed(node, name).value();
}

void SetAttributeText(pugi::xml_node node, std::string_view name, std::string_view value) {
    pugi::xml_attribute attribute = AttributeNamed(node, name);
    if (!attribute) {
        // pugixml takes a terminated name here, which a string_view does not promise, hence the
        // copy. An attribute already present keeps its own spelling: setting "id" on an element
        // with "ID" changes the value of "ID".
        attribute = node.append_attribute(std::string(name).c_str());
    }
    attribute.set_value(value.data(), value.size());
}

pugi::xml_node FindTableById(pugi::xml_node section, std::string_view elementName,
                             std::string_view id) {
    return FindTableBelow(section, elementName, id);
}

} // namespace osmir::xml
