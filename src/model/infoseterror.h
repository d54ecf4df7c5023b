// Errors of the information-set model and of package documents.
#pragma once

#include "base/osmirerror.h"

namespace osmir {

class EInfoSetError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

} // namespace osmir
