// The element names of a package document that its readers and writers all look for.
#pragma once

#include <string_view>

namespace osmir::package {

// Null-terminated, as pugixml's calls want them.
inline constexpr std::string_view kDataSection = "rs:data";
inline constexpr std::string_view kDataTable = "rs:Table";
inline constexpr std::string_view kRow = "z:row";

} // namespace osmir::package
