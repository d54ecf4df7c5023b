// Raised when a received organisation would need a thousandth new child code under one parent:
// new codes use the decimal segments 001 to 999 only.
#pragma once

#include <stdexcept>
#include <string>

namespace osmir {

class EOrgCodesExhausted : public std::runtime_error {
public:
    explicit EOrgCodesExhausted(const std::string& parentCaption)
        : std::runtime_error("机构“" + parentCaption + "”下新增的下级机构超过999个，无法接收！") {}
};

} // namespace osmir
