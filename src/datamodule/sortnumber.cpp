// Sort numbers compared as numbers.
#include "datamodule/sortnumber.h"

namespace osmir {

// The comparison applies numeric affinity to the column's text: it is equal to its own numeric
// cast exactly when the whole text is a number.
std::string SortNumberOf(std::string_view column) {
    const std::string c(column);
    return "(case when " + c + " = cast(" + c + " as numeric) then cast(" + c +
           " as numeric) else " + c + " end)";
}

} // namespace osmir
