// Errors of the information-set model and of package documents.
#pragma once

#include <stdexcept>

namespace osmir {

class EInfoSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace osmir
