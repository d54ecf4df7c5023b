// One row of an information set: its state and one value pair per field.
#pragma once

#include "model/valueinfo.h"

#include <cstddef>
#include <vector>

namespace osmir {

enum class TRowState {
    Unchanged = 0,
    New = 1,
    Deleted = 2,
};

class TValueStru {
public:
    explicit TValueStru(std::size_t fieldCount) : Values(fieldCount) {}

    // True when every field's value equals its accepted value.
    bool IsUnchanged() const;
    void AcceptValues();
    void RevertValues();

    TRowState State = TRowState::New;
    std::vector<TValueInfo> Values;
};

} // namespace osmir
