// A program folder the program cannot run on: a file missing, or disagreeing with the others.
// The message names the file and what is wrong with it.
#pragma once

#include "base/osmirerror.h"

namespace osmir {

class EProgramFolderError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

} // namespace osmir
