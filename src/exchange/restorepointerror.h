// Raised when a restore point cannot be written before an operation changes the database: the
// operation stops before anything changed. Its text is the diagnosis; the user is shown the one
// fixed message below.
#pragma once

#include "base/osmirerror.h"

#include <string_view>

namespace osmir {

inline constexpr std::string_view kRestorePointRefusal = "无法创建还原点，操作已取消！";

class ERestorePointError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

} // namespace osmir
