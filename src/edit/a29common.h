// The entry set A29 on the registration sheet: the dates of entering the unit, the service and
// the register.
#pragma once

#include "edit/basecommon.h"

namespace osmir::edit {

class TA29Common : public TBaseCommon {
public:
    using TBaseCommon::TBaseCommon;

    bool Check();
    // Check, then the set from the sheet, accepted.
    bool Save();
};

} // namespace osmir::edit
