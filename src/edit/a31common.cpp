// The retirement set's rule and the person's state.
#include "edit/a31common.h"

#include "edit/celltexts.h"
#include "model/commonstru.h"

#include <string>

namespace osmir::edit {

// Refuses a malformed approval date, then stores the set and derives the person's state from it.
// Save reads the state from the first row after accepting the changes, so it reflects what was
// just entered.
bool TA31Common::Check() {
    const std::string approved = GetNamedText("A3104");
    if (!IsBlank(approved) && IsMalformedDate(approved)) {
        return Refuse("A3104", "离退批准日期格式不正确！只能输入6位或者8位有效日期，"
                               "如：197812或者19781112");
    }
    return true;
}

bool TA31Common::Save() {
    if (!Check()) {
        return false;
    }
    ReadFromGrid();
    Stru().AcceptChanges();
    Stru().First();
    // A kind without a date, or a date without a kind, already gives "2".
    const bool serving = FieldValue("A3101").empty() && FieldValue("A3104").empty();
    SetBaseRecordField("A0163", serving ? "1" : "2");
    PostBaseRecord();
    return true;
}

} // namespace osmir::edit
