// Conditions on organisation codes.
#include "org/orgsubtree.h"

namespace osmir::org {

namespace {

// `column` begins with the code and "." (substr keeps the test exact: LIKE would fold case).
std::string Below(const std::string& column, const std::string& param) {
    return "substr(" + column + ", 1, length(" + param + ") + 1) = " + param + " || '.'";
}

} // namespace

std::string InSubtree(std::string_view column, std::string_view param) {
    const std::string c(column);
    const std::string p(param);
    return "(" + c + " = " + p + " or " + Below(c, p) + ")";
}

std::string IsChildOf(std::string_view column, std::string_view param) {
    const std::string c(column);
    const std::string p(param);
    return "(" + Below(c, p) + " and length(" + c + ") = length(" + p + ") + 4)";
}

} // namespace osmir::org
