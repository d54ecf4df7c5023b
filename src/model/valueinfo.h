// One field's value in one row: as last accepted and as currently edited.
#pragma once

#include <string>

namespace osmir {

struct TValueInfo {
    std::string OldValue;
    std::string Value;
};

} // namespace osmir
