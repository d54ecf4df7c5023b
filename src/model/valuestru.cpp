// Whole-row operations on a row's value pairs.
#include "model/valuestru.h"

#include <algorithm>

namespace osmir {

// Compares, accepts or reverts the value pairs of a whole row in place. A row without fields
// counts as unchanged, because all_of is true for an empty range.
bool TValueStru::IsUnchanged() const {
    return std::all_of(Values.begin(), Values.end(),
                       [](const TValueInfo& info) { return info.Value == info.OldValue; });
}

void TValueStru::AcceptValues() {
    for (auto& info : Values) {
        info.OldValue = info.Value;
    }
}

void TValueStru::RevertValues() {
    for (auto& info : Values) {
        info.Value = info.OldValue;
    }
}

} // namespace osmir
