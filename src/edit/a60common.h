// The family members A60 on the registration sheet, seven row slots, numbered in slot order.
#pragma once

#include "edit/basecommon.h"

namespace osmir::edit {

class TA60Common : public TBaseCommon {
public:
    static constexpr int kRowSlots = 7;

    using TBaseCommon::TBaseCommon;

    bool CheckRow(int row);
    bool Save();
};

} // namespace osmir::edit
