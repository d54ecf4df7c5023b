// The professional qualifications' rules and the latest title.
#include "edit/a06common.h"

#include "edit/celltexts.h"
#include "edit/qualificationentry.h"
#include "model/commonstru.h"
#include "model/setcodes.h"

namespace osmir::edit {

// An unused slot returns false with the row-empty flag set, a refused one false with it clear. A
// qualification needs both its text and its code, so a name typed by hand without a code is
// refused; the date may stay blank.
bool TA06Common::CheckRow(int row) {
    SetRowEmpty(false);
    if (row < 0) {
        return true;
    }
    if (AreRowCellsEmpty({"A0601", "A0604", "A0607", "A0611"}, row)) {
        SetRowEmpty(true);
        return false;
    }
    const std::string name = RowText("A0601", row);
    if (IsBlank(name)) {
        return Refuse(RowCellName("A0601", row), "专业技术资格不能为空！");
    }
    if (IsBlank(RowCode("A0601", row))) {
        return Refuse(RowCellName("A0601", row), "专业技术资格代码不能为空！");
    }
    const std::string obtained = RowText("A0604", row);
    if (!IsBlank(obtained) && !IsPastDate(obtained)) {
        return Refuse(RowCellName("A0604", row), "获得资格日期输入不正确！");
    }
    return true;
}

// The latest title is taken from the set, so the slots must be saved first. It goes to both the
// base record and the sheet, and PostBaseRecord follows once the field is set.
bool TA06Common::Save() {
    if (!SaveRowSlots(
            kRowSlots, kQualificationKey, [this](int row) { return CheckRow(row); }, nullptr)) {
        return false;
    }
    const std::string title = GetLatestTitle();
    SetBaseRecordField("A0196", title);
    SetNamedText("A0196", title);
    PostBaseRecord();
    return true;
}

std::string TA06Common::GetLatestTitle() {
    return LatestQualification(Stru());
}

} // namespace osmir::edit
