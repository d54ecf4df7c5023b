// A code table held by the code table manager, under its key (table name followed by mode).
#pragma once

#include "model/opencode.h"

#include <string>
#include <utility>

namespace osmir {

class TOpenCodeTable : public TOpenCode {
public:
    explicit TOpenCodeTable(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

} // namespace osmir
