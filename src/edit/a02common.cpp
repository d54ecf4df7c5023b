// The posts' rules, their completion on save, and the current post level.
#include "edit/a02common.h"

#include "base/texthelpers.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/setcodes.h"

#include <array>

namespace osmir::edit {

namespace {

constexpr std::string_view kCategory = "A0222";
constexpr std::string_view kPostName = "A0215B";
constexpr std::string_view kAppointed = "A0243";
constexpr std::string_view kLevelReached = "A0288";
constexpr std::string_view kRemoved = "A0265";
constexpr std::string_view kRemovalType = "A0271";
constexpr std::string_view kOrg = "A0201";
constexpr std::string_view kOrgName = "A0201A";
constexpr std::string_view kLevel = "A0221";
constexpr std::string_view kCurrent = "A0278";
constexpr std::string_view kCurrentPost = "1";

struct TDateCell {
    std::string_view field;
    std::string_view message;
};

constexpr std::array<TDateCell, 3> kDateCells = {{
    {kAppointed, "任职时间输入不正确！"},
    {kLevelReached, "任职务层次时间输入不正确！"},
    {kRemoved, "免职时间输入不正确！"},
}};

bool IsOrgType(const TNodeInfos& node, std::string_view type) {
    return node.GetAttr(kOrgTypeField.data()) == type;
}

} // namespace

// False has two meanings, told apart by the row-empty flag: set, the slot is unused; clear, a rule
// refused the row. That is why the flag is cleared before anything else. A negative row passes
// without being checked.
bool TA02Common::CheckRow(int row) {
    SetRowEmpty(false);
    if (row < 0) {
        return true;
    }
    // The category A0222 is not among these cells, so a slot in which nothing but the category is
    // filled still counts as empty.
    if (AreRowCellsEmpty({"A0201", "A0215B", "A0221",  "A0219",     "A0248",   "A0229", "A0251",
                          "A0243", "A0245",  "A0201D", "A02SORTID", "A0251D",  "A0271", "A0265",
                          "A0267", "A0291",  "A0292",  "A0293",     "A0201DA", "A0288"},
                         row)) {
        SetRowEmpty(true);
        return false;
    }
    if (IsBlank(RowText(kCategory, row))) {
        return Refuse(RowCellName(kCategory, row), "工作岗位类别不能为空！");
    }
    if (IsBlank(RowText(kPostName, row))) {
        return Refuse(RowCellName(kPostName, row), "职务名称不能为空！");
    }
    // The three dates are optional; the first bad one in table order is reported.
    for (const TDateCell& cell : kDateCells) {
        const std::string date = RowText(cell.field, row);
        if (!IsBlank(date) && !IsPastDate(date)) {
            return Refuse(RowCellName(cell.field, row), std::string(cell.message));
        }
    }
    const std::string appointed(TrimBlanks(RowText(kAppointed, row)));
    const std::string removed(TrimBlanks(RowText(kRemoved, row)));
    // The dates are compared as text, which works because the year leads: "201203" is greater than
    // "201105", so a post begun in the first and ended in the second is refused. Equal dates pass,
    // and a missing date skips the rule.
    if (!appointed.empty() && !removed.empty() && appointed > removed) {
        return Refuse(RowCellName(kRemoved, row), "免职时间不能早于任职时间！");
    }
    return true;
}

// The base record is touched only after all slots have been saved. CompletePost must have run on
// the rows by then, since it sets the current flag that GetCurrentPostLevel reads and collects the
// first organisation code.
bool TA02Common::Save(const TOpenCode* orgTable) {
    std::string firstOrgCode;
    if (!SaveRowSlots(
            kRowSlots, kPostKey, [this](int row) { return CheckRow(row); },
            [&](int row) { CompletePost(row, orgTable, firstOrgCode); })) {
        return false;
    }
    // This call also sets bestPostLevel_, so it has to come before the line that writes A0148.
    const std::string level = GetCurrentPostLevel();
    SetBaseRecordField("A0149", level);
    SetBaseRecordField("A0148", bestPostLevel_);
    SetBaseRecordField("A0195", firstOrgCode);
    return true;
}

void TA02Common::CompletePost(int row, const TOpenCode* orgTable, std::string& firstOrgCode) {
    // Either a removal date or a removal type is enough to end a post; with both empty it is
    // current.
    const bool removed = !FieldValue(kRemoved).empty() || !FieldValue(kRemovalType).empty();
    SetFieldValue(kCurrent, removed ? "0" : std::string(kCurrentPost));
    // A post name typed by hand has no code: the name is kept in A0215A only.
    if (RowCode(kPostName, row).empty()) {
        SetFieldValue(kPostName, {});
    }
    DefaultToNo("A0201D", row);
    DefaultToNo("A0251D", row);
    const bool hasReason = !FieldValue("A0291").empty() || !FieldValue("A0292").empty() ||
                           !FieldValue("A0293").empty();
    SetFieldValue("A0279", hasReason ? "1" : "0");
    // The order follows the slot: slot 0 is stored as "1", slot 9 as "10".
    SetFieldValue("A0223", std::to_string(row + 1));
    SetFieldValue("A0281", "1");
    const std::string org = FieldValue(kOrg);
    // Only the part after the last bar of the old name is kept, so saving again replaces the path
    // instead of adding a second one. With the path "|教育局" and the old name "|旧单位|人事科" the result
    // is "|教育局|人事科".
    SetFieldValue(kOrgName, GetOrgPath(org, orgTable) + "|" + AfterLastBar(FieldValue(kOrgName)));
    // A post without an organisation code leaves this empty, so the next saved post gets its turn.
    if (firstOrgCode.empty()) {
        firstOrgCode = org;
    }
    SetFieldValue("A0295", "0");
}

// Fills an empty flag in three places, the record's field and the cell's code and text, so that
// sheet and record agree. A value already present is left alone.
void TA02Common::DefaultToNo(std::string_view field, int row) {
    if (!FieldValue(field).empty()) {
        return;
    }
    SetFieldValue(field, "0");
    const std::string cell = RowCellName(field, row);
    SetNamedCode(cell, "0");
    SetNamedText(cell, "否");
}

// Walks the rows once and ends on the first row, so a caller's row position is lost. With current
// posts of the levels "32", "21" and "21", the second replaces the first because "32" is greater
// than "21", and the third changes nothing because equal codes keep the earlier row.
std::string TA02Common::GetCurrentPostLevel() {
    TCommonStru& stru = Stru();
    // The reference is taken once; its value follows the current row as SetRowIndex moves on.
    const TFieldInfo& level = stru.FieldByName(kLevel);
    bestPostLevel_.clear();
    std::string caption;
    std::string appointed;
    bool chosen = false;
    for (int row = 0; row < stru.RowCount(); ++row) {
        stru.SetRowIndex(row);
        if (FieldValue(kCurrent) != kCurrentPost) {
            continue;
        }
        const std::string code = level.GetValue();
        // A post without date and level says nothing: the next current post is taken instead.
        // A post with a level replaces one without (an empty code says no level, not the
        // highest) and one of a lower level (a greater code).
        const bool undecided = !chosen || (appointed.empty() && caption.empty());
        const bool higher = !code.empty() && (bestPostLevel_.empty() || bestPostLevel_ > code);
        if (undecided || higher) {
            chosen = true;
            appointed = FieldValue(kAppointed);
            caption = level.GetDisplayText();
            bestPostLevel_ = code;
        }
    }
    stru.First();
    return caption;
}

// Climbs from the parent and puts each caption in front, so the outermost unit ends up first: a
// department below the internal department B of the legal-person unit A gets "|A|B". Units of
// other types are passed over without ending the climb, which stops at the first legal-person unit
// or at the root.
std::string TA02Common::GetOrgPath(std::string_view code, const TOpenCode* orgTable) {
    const TNodeInfos* node = orgTable == nullptr ? nullptr : orgTable->FindNode(code);
    if (node == nullptr || IsOrgType(*node, kLegalPersonUnit)) {
        return {};
    }
    std::string path;
    for (const TNodeInfos* up = node->Parent(); up != nullptr; up = up->Parent()) {
        const bool legalPerson = IsOrgType(*up, kLegalPersonUnit);
        if (legalPerson || IsOrgType(*up, kInternalDepartment)) {
            path.insert(0, up->GetCaption());
            path.insert(0, "|");
        }
        if (legalPerson) {
            break;
        }
    }
    return path;
}

} // namespace osmir::edit
