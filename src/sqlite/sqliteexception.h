// The exception every failure of the SQLite access layer raises.
#pragma once

#include <stdexcept>
#include <string>

namespace osmir {

class ESQLiteException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace osmir
