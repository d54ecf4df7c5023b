// The exception every failure of the SQLite access layer raises.
#pragma once

#include "base/osmirerror.h"

#include <exception>
#include <string>

namespace osmir {

class ESQLiteException : public EOsmirError {
public:
    // `resultCode`: SQLite's result code of the failure; 0 for a failure of the layer's own.
    explicit ESQLiteException(const std::string& message, int resultCode = 0)
        : EOsmirError(message), resultCode_(resultCode) {}

    int ResultCode() const { return resultCode_; }
    // True when the database was locked by another connection (SQLITE_BUSY or SQLITE_LOCKED,
    // extended codes included): the statement could not run now, nothing is wrong with it.
    bool IsBusy() const;

private:
    int resultCode_;
};

// True when the failure, or one of the causes nested in it, is an ESQLiteException for a
// database locked by another connection.
bool IsDatabaseBusy(const std::exception& error);

} // namespace osmir
