// Element and attribute lookups of package documents, which match names without regard to
// letter case (ASCII folding; the names of the format are ASCII).
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace osmir::xml {

bool SameName(std::string_view a, std::string_view b);

// True when the parser reads `name` back as one element or attribute name: it begins with a
// letter, "_", ":" or a non-ASCII byte, and goes on with those, digits, "-" and ".".
bool IsXmlName(std::string_view name);

// The name in lower case, as a key for case-insensitive indexes.
std::string FoldedName(std::string_view name);

// The first child element of `parent` named `name`; an empty node when there is none.
pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view name);

// The first attribute of `node` named `name`; an empty attribute when there is none.
pugi::xml_attribute AttributeNamed(pugi::xml_node node, std::string_view name);

// The value of the attribute named `name`, empty when it is missing.
std::string AttributeText(pugi::xml_node node, std::string_view name);

// Sets the attribute named `name`, appending it under exactly that name when it is missing.
void SetAttributeText(pugi::xml_node node, std::string_view name, std::string_view value);

// The first element below `section` (depth-first, document order) named `elementName` whose
// attribute "id" equals `id` without regard to case; an empty node when there is none.
pugi::xml_node FindTableById(pugi::xml_node section, std::string_view elementName,
                             std::string_view id);

} // namespace osmir::xml
