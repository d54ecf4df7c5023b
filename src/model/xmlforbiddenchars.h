// Keeping a package document writable as well-formed XML 1.0: the characters that XML cannot
// carry (base/xmlchars.h) are taken out of its text before it is written, whether they came
// from the database, from a package read earlier or from the field definitions.
#pragma once

#include <pugixml.hpp>

#include <cstddef>

namespace osmir::xml {

// Removes those characters from every attribute value and every text, comment and processing
// instruction of the document; returns how many were removed.
std::size_t DropForbiddenChars(pugi::xml_document& document);

} // namespace osmir::xml
