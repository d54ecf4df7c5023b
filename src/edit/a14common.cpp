// The rewards and punishments: rules and text.
#include "edit/a14common.h"

#include "base/datehelper.h"
#include "edit/celltexts.h"
#include "edit/rewardentries.h"
#include "model/commonstru.h"
#include "model/setcodes.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace osmir::edit {

namespace {

// Checks the reward rows and composes the sentence text kept in the base record. Save stores the
// rows first, because ComposeRewardsText reads the set and not the sheet. The text then goes to
// both the base record and the sheet, and the base record is posted last. Composing moves the
// set's current row, which ends at the first row.
constexpr std::string_view kItem = "A14Z304B";
constexpr std::string_view kItemName = "A14Z304A";
constexpr std::string_view kApproved = "A14Z307";
constexpr std::string_view kRevoked = "A14Z324";
constexpr std::string_view kAuthority = "A14Z311A";
constexpr std::string_view kNone = "无";

// "yyyymm" as its first day.
std::string FullDate(std::string_view date) {
    // Gives both dates eight digits so that they compare as text: approved 20080801 and revoked
    // 200808 count as equal, while the bare texts would put the approval later.
    return date.size() == 6 ? std::string(date) + "01" : std::string(date);
}

} // namespace

bool TA14Common::CheckRow(int row) {
    SetRowEmpty(false);
    if (row < 0) {
        return true;
    }
    if (AreRowCellsEmpty({kItem, "A14Z314", "A14Z315", "A14Z328", kAuthority, kApproved, kRevoked},
                         row)) {
        SetRowEmpty(true);
        return false;
    }
    const std::string item = RowCellName(kItem, row);
    if (GetNamedText(item).empty()) {
        return Refuse(item, "奖惩名称不能为空！");
    }
    // A name can stand in the cell without a code, so the two are tested apart.
    if (GetNamedCode(item).empty()) {
        return Refuse(item, "奖惩代码不能为空！");
    }
    const std::string approved = RowText(kApproved, row);
    if (!approved.empty() && IsMalformedDate(approved)) {
        return Refuse(RowCellName(kApproved, row),
                      "批准日期格式不正确，正确格式为:200808 或 20080808 ");
    }
    const std::string revoked = RowText(kRevoked, row);
    if (!revoked.empty() && IsMalformedDate(revoked)) {
        return Refuse(RowCellName(kRevoked, row),
                      "撤销日期格式不正确，正确格式为:200808 或 20080808 ");
    }
    if (!approved.empty() && !revoked.empty() && FullDate(approved) > FullDate(revoked)) {
        return Refuse(RowCellName(kRevoked, row), "撤销日期不能早于批准日期");
    }
    return true;
}

bool TA14Common::Save() {
    if (!SaveRowSlots(
            kRowSlots, kRewardKey, [this](int row) { return CheckRow(row); }, nullptr)) {
        return false;
    }
    std::string text = GetNamedText("JCQK");
    // Another text stays as it is, even one composed by an earlier save and still in the cell.
    // Without any named reward the composed text is empty and also replaces "无".
    if (text.empty() || text == kNone) {
        text = ComposeRewardsText();
    }
    SetBaseRecordField("JCQK", text);
    SetNamedText("JCQK", text);
    PostBaseRecord();
    return true;
}

std::string TA14Common::ComposeRewardsText() {
    TCommonStru& stru = Stru();
    // Row numbers are sorted, so the rows of the set keep their places.
    std::vector<int> order(static_cast<std::size_t>(stru.RowCount()));
    std::iota(order.begin(), order.end(), 0);
    // Returns a copy, since the next call moves the current row while the sort still compares the
    // first date.
    const auto approvalOf = [&stru](int row) {
        stru.SetRowIndex(row);
        return stru.FieldByName(kApproved).GetValue();
    };
    // Latest first; undated last; equal dates in row order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const std::string first = approvalOf(a);
        const std::string second = approvalOf(b);
        // The stored texts are compared unpadded: 20080815 comes before 200808, and an empty date
        // after both.
        return !first.empty() && (second.empty() || first > second);
    });
    std::string text;
    for (const int row : order) {
        // The sort left the current row anywhere, and FieldValue reads from the current row.
        stru.SetRowIndex(row);
        const std::string name = FieldValue(kItemName);
        if (name.empty()) {
            continue;
        }
        text = AppendRewardSentence(
            text, RewardSentence(FieldValue(kItem), name, FieldValue(kApproved),
                                 FieldValue(kAuthority), FieldValue(kRevoked), false));
    }
    stru.First();
    return text;
}

} // namespace osmir::edit
