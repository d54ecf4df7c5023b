// The contact set A37 on the registration sheet: e-mail and telephone numbers.
#pragma once

#include "edit/basecommon.h"

namespace osmir::edit {

class TA37Common : public TBaseCommon {
public:
    using TBaseCommon::TBaseCommon;

    bool Check();
    // Check, then the set from the sheet, accepted.
    bool Save();
};

} // namespace osmir::edit
