// The SQLite access layer's exception.
#include "sqlite/sqliteexception.h"

#include <sqlite3.h>

namespace osmir {

bool ESQLiteException::IsBusy() const {
    constexpr int kPrimaryCode = 0xFF;
    const int primary = resultCode_ & kPrimaryCode;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDatabaseBusy(const std::exception& error) {
    if (const auto* sqlite = dynamic_cast<const ESQLiteException*>(&error);
        sqlite != nullptr && sqlite->IsBusy()) {
        return true;
    }
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return IsDatabaseBusy(cause);
    } catch (...) { // a cause that is no std::exception says nothing of a lock
    }
    return false;
}

} // namespace osmir
