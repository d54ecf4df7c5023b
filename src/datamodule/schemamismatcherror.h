// The refusal of a statement because a set or field is not one of the local field definitions,
// so that no name that came with a received package ever reaches the SQL text.
#pragma once

#include "base/osmirerror.h"

namespace osmir {

class ESchemaMismatchError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

} // namespace osmir
