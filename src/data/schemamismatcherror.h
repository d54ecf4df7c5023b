// The refusal of a statement because a set or field is not one of the local field definitions,
// so that no name that came with a received package ever reaches the SQL text.
#pragma once

#include <stdexcept>

namespace osmir {

class ESchemaMismatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace osmir
