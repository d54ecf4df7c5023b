// Raised when a received organisation would need a thousandth new child code under one parent:
// new codes use the decimal segments 001 to 999 only. Its message is the one the user is shown.
#pragma once

#include "base/osmirerror.h"

#include <string>

namespace osmir {

class EOrgCodesExhausted : public EOsmirError {
public:
    explicit EOrgCodesExhausted(const std::string& parentCaption)
        : EOsmirError("机构“" + parentCaption + "”下新增的下级机构超过999个，无法接收！"),
          parentCaption_(parentCaption) {}

    const std::string& ParentCaption() const { return parentCaption_; }

private:
    std::string parentCaption_;
};

} // namespace osmir
