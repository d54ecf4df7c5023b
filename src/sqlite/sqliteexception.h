// The exception every failure of the SQLite access layer raises.
#pragma once

#include "base/osmirerror.h"

#include <string>

namespace osmir {

class ESQLiteException : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

} // namespace osmir
