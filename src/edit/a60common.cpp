// The family members' rules.
#include "edit/a60common.h"

#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/setcodes.h"

#include <string>

namespace osmir::edit {

namespace {

// Checks the family rows on the sheet and stores them with their order number. SaveRowSlots calls
// back into CheckRow, whose row-empty mark tells a slot without entries from one with entries.
constexpr std::string_view kName = "A6003";
constexpr std::string_view kRelation = "A6001";
constexpr std::string_view kBirth = "A6005";

} // namespace

bool TA60Common::CheckRow(int row) {
    // Clears the mark a previous slot may have left.
    SetRowEmpty(false);
    if (row < 0) {
        return true;
    }
    // A slot without any entry is no family member: storing it would list an empty one.
    if (AreRowCellsEmpty({kName, kRelation, kBirth, "A6007", "A6009"}, row)) {
        SetRowEmpty(true);
        return false;
    }
    const std::string name = RowText(kName, row);
    // The rule runs one way: a relation without a name passes.
    if (!name.empty() && RowText(kRelation, row).empty()) {
        return Refuse(RowCellName(kRelation, row),
                      "家庭成员-" + name + "： “姓名”填写则“称谓”必须填写！");
    }
    const std::string birth = RowText(kBirth, row);
    // Tests the form of the date alone, and an empty one passes.
    if (!birth.empty() && IsMalformedDate(birth)) {
        return Refuse(RowCellName(kBirth, row),
                      "家庭成员-" + name + "：“出生日期”格式不正确,正确格式如19920305或199203");
    }
    return true;
}

bool TA60Common::Save() {
    return SaveRowSlots(
        kRowSlots, kFamilyMemberKey, [this](int row) { return CheckRow(row); },
        [this](int row) { SetFieldValue("SORTID", std::to_string(row + 1)); });
}

} // namespace osmir::edit
