// The encoding an XML text declares for itself.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace osmir::xml {

// The encoding named by the declaration at the start of a raw XML text: "UTF-8" for a text
// that begins with a UTF-8 byte order mark or declares no encoding (the XML default).
std::string DeclaredEncoding(std::string_view textStart);

// The encoding named by a parsed document's declaration node, "UTF-8" when it names none.
std::string DeclaredEncoding(const pugi::xml_document& document);

} // namespace osmir::xml
