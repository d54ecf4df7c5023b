// The retirement set A31 on the registration sheet; its save also sets the person's state in
// the base record.
#pragma once

#include "edit/basecommon.h"

namespace osmir::edit {

class TA31Common : public TBaseCommon {
public:
    using TBaseCommon::TBaseCommon;

    bool Check();
    // Check, then the set from the sheet, accepted; A01 A0163 becomes "1" (serving) without a
    // retirement kind and date, else "2".
    bool Save();
};

} // namespace osmir::edit
