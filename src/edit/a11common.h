// The training A11 on the registration sheet, four row slots; the save stores each course's
// length in months and days.
#pragma once

#include "edit/basecommon.h"

#include <string>
#include <string_view>

namespace osmir::edit {

struct TDuration {
    std::string days;
    std::string months;
    bool valid = false; // both dates given and well formed
};

class TA11Common : public TBaseCommon {
public:
    static constexpr int kRowSlots = 4;

    using TBaseCommon::TBaseCommon;

    bool CheckRow(int row);
    bool Save();

    // The length from the start to the end date ("yyyymmdd", or "yyyymm": from the first day
    // of the start month, to the last day of the end month) in whole months and days; a
    // course that fills whole months counts no days. Empty texts unless both dates are valid.
    static TDuration ComputeDuration(std::string_view start, std::string_view end);
};

} // namespace osmir::edit
