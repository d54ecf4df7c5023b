// The rewards and punishments A14Z3 on the registration sheet, four row slots; the save
// writes the rewards text into the base record unless the user wrote one.
#pragma once

#include "edit/basecommon.h"

#include <string>

namespace osmir::edit {

class TA14Common : public TBaseCommon {
public:
    static constexpr int kRowSlots = 4;

    using TBaseCommon::TBaseCommon;

    bool CheckRow(int row);
    bool Save();
    // One sentence per reward or punishment of the set, the latest first, joined by "；".
    std::string ComposeRewardsText();
};

} // namespace osmir::edit
