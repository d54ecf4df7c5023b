// The professional qualifications A06 on the registration sheet, four row slots; the save
// writes the latest qualification into the base record.
#pragma once

#include "edit/basecommon.h"

#include <string>

namespace osmir::edit {

class TA06Common : public TBaseCommon {
public:
    static constexpr int kRowSlots = 4;

    using TBaseCommon::TBaseCommon;

    bool CheckRow(int row);
    bool Save();
    // The name of the qualification obtained last (the first row's when no later date).
    std::string GetLatestTitle();
};

} // namespace osmir::edit
