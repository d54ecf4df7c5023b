// Conditions of SQL statements on organisation codes: an organisation with everything below it,
// and its direct children. Codes are segments of three characters joined by ".", so a
// descendant's code is the code followed by "." and more: a plain textual prefix would also take
// a code such as "001.0011" for one below "001.001".
#pragma once

#include <string>
#include <string_view>

namespace osmir::org {

// `column` holds the code bound as `param`, or a code below it.
std::string InSubtree(std::string_view column, std::string_view param);
// `column` holds the code of a direct child of the code bound as `param`.
std::string IsChildOf(std::string_view column, std::string_view param);

} // namespace osmir::org
