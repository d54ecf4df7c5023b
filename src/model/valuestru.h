// One row of an information set: its state and one value pair per field.
#pragma once

#include "model/valueinfo.h"

#include <cstddef>
#include <vector>

namespace osmir {

// Where a row stands since its set last accepted its changes; the set's row operations move it
// (TCommonStru).
enum class TRowState {
    Unchanged = 0, // accepted (its values may be edited since): in the working and committed rows
    New = 1,       // appended and not yet accepted: among the working rows only
    Deleted = 2,   // deleted and not yet accepted: among the committed rows only
};

class TValueStru {
public:
    // A New row of empty value pairs, one per field of its set.
    explicit TValueStru(std::size_t fieldCount) : Values(fieldCount) {}

    // True when every field's value equals its accepted value. The State plays no part: an
    // appended row of empty values is unchanged too.
    bool IsUnchanged() const;
    // Every field's accepted value := its value. The State stays.
    void AcceptValues();
    // Every field's value := its accepted value. The State stays.
    void RevertValues();

    TRowState State = TRowState::New;
    // In the order of the set's fields (TFieldInfo::Index).
    std::vector<TValueInfo> Values;
};

} // namespace osmir
