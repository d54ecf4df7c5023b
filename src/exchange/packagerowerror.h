// A row of a received package that the database does not take; the message names the person or
// organisation the row belongs to and what was wrong with it.
#pragma once

#include "base/osmirerror.h"

namespace osmir {

class EPackageRowError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

} // namespace osmir
