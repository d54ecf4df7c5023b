// The data types a field of an information set can have.
#pragma once

#include <string_view>

namespace osmir {

enum class TDataType {
    atstr, // text
    atcod, // a code from a code table
    atdat, // a date as digits
    atblb, // binary, stored as Base64 in package documents
};

// The type named by a field's "a:type"; an unknown or empty word is text.
TDataType DataTypeFromName(std::string_view name);

} // namespace osmir
