// The base record's rules and summaries.
#include "edit/a01common.h"

#include "base/asciicase.h"
#include "base/datehelper.h"
#include "base/pinyin.h"
#include "base/stringhelper.h"
#include "base/texthelpers.h"
#include "datamodule/dtmsql.h"
#include "edit/celltexts.h"
#include "edit/partyrules.h"
#include "edit/sheet.h"
#include "model/commonstru.h"
#include "model/setcodes.h"

#include <array>

namespace osmir::edit {

namespace {

constexpr std::string_view kFirstParty = "A0141A";
constexpr std::string_view kSecondParty = "A0141B";
constexpr std::string_view kThirdParty = "A0141C";
constexpr std::string_view kJoiningDate = "A0144";
constexpr std::string_view kIdCard = "A0184";
// The two parties that only the first party cell may name.
constexpr std::array<std::string_view, 2> kCommunistParty = {"中共党员", "预备党员"};

// Surrounding blanks do not matter, but the rest must equal one of the two names in full.
bool IsCommunistParty(std::string_view party) {
    const std::string_view trimmed = TrimBlanks(party);
    return trimmed == kCommunistParty[0] || trimmed == kCommunistParty[1];
}

} // namespace

TA01Common::TA01Common(TSheet& cell, const TCellIndex& index, TSheetMessages& messages,
                       TdtmSQL& dataModule)
    : TBaseCommon(cell, index, messages), dataModule_(dataModule) {}

// Returns at the first rule that refuses, so one message is given for each attempt. The database
// lookup for a duplicate card number comes last, when the cells themselves have passed.
bool TA01Common::CheckBaseInfo() {
    if (IsBlank(GetNamedText("A0101"))) {
        return Refuse("A0101", "人员姓名不能为空！");
    }
    if (GetNamedText("A0104").empty()) {
        return Refuse("A0104", "人员性别不能为空！");
    }
    if (!CheckBirthDate()) {
        return false;
    }
    const std::string workStart = GetNamedText("A0134");
    // The start of work is optional: a blank cell passes, and only a filled one has to be a past
    // date.
    if (!IsBlank(workStart) && !IsPastDate(workStart)) {
        return Refuse("A0134", "参加工作时间格式不正确！");
    }
    if (!CheckIdCard()) {
        return false;
    }
    const std::string grassRootsYears = GetNamedText("A01K03");
    if (!IsBlank(grassRootsYears) && !TStringHelper::IsInteger(TrimBlanks(grassRootsYears))) {
        return Refuse("A01K03", "基层工作经历年限必须为有效数字！");
    }
    TCommonStru& stru = Stru();
    // FieldValue reads the set's current row, so the set is moved to its first row before the
    // person key is taken. The key lets the lookup leave out this person's own record.
    stru.First();
    if (dataModule_.IdCardExists(GetNamedText(kIdCard), FieldValue(kPersonKey))) {
        return Refuse(kIdCard, "身份证号存在重复！");
    }
    return true;
}

bool TA01Common::CheckBirthDate() {
    const std::string birth = GetNamedText("A0107");
    if (IsBlank(birth)) {
        return Refuse("A0107", "出生年月不能为空！");
    }
    // CheckPastDate reports an acceptable date as zero; any other result is refused.
    if (TDateHelper::CheckPastDate(birth, true) != 0) {
        return Refuse("A0107", "出生年月格式不正确！");
    }
    return true;
}

bool TA01Common::CheckIdCard() {
    const std::string idCard(TrimBlanks(GetNamedText(kIdCard)));
    if (idCard.empty()) {
        return Refuse(kIdCard, "身份证号不能为空！");
    }
    // The length is that of the trimmed text, so blanks around an 18 character number do no harm,
    // while 17 characters are refused. Only the length is tested here.
    if (idCard.size() != 15 && idCard.size() != 18) {
        return Refuse(kIdCard, "身份证号只能为15位或者18位！");
    }
    return true;
}

// The parties are compared only after the date has passed, because && stops at the first refusal.
bool TA01Common::CheckPartyInfo() {
    return CheckPartyDate() && CheckDistinctParties();
}

bool TA01Common::CheckPartyDate() {
    // This read has to stay ahead of the lock test: it also leaves the cell's position in CurCol
    // and CurRow, which the test uses. Reading another named cell in between would test the lock
    // of that cell.
    const std::string joined = GetNamedText(kJoiningDate);
    // The form locks the date unless the first party is the Communist Party; a template
    // without the cell asks for no date.
    const bool editable = CurCol() > 0 && Cell().GetCellInput(CurCol(), CurRow()) != kInputLocked;
    if (!editable) {
        return true;
    }
    if (joined.empty()) {
        return Refuse(kJoiningDate, "如果第一党派为中共党员、预备党员则入党时间不能为空！");
    }
    if (IsMalformedDate(joined)) {
        return Refuse(kJoiningDate, "“入党时间”日期格式不正确，只能输入6位或者8位有效日期，"
                                    "如：197812或者19781112");
    }
    return true;
}

// The pairs are compared before the Communist Party rule, so 中共党员 in both the first and the second
// cell is reported as a repeated name. When the second and third cells break the party rule with
// different names, the third is reported first.
bool TA01Common::CheckDistinctParties() {
    const std::string first = GetNamedText(kFirstParty);
    const std::string second = GetNamedText(kSecondParty);
    const std::string third = GetNamedText(kThirdParty);
    if (SamePartyName(first, second)) {
        return Refuse(kFirstParty, "第一党派和第二党派不能为相同的名称！");
    }
    if (SamePartyName(first, third)) {
        return Refuse(kFirstParty, "第一党派和第三党派不能为相同的名称！");
    }
    if (SamePartyName(second, third)) {
        return Refuse(kSecondParty, "第二党派和第三党派不能为相同的名称！");
    }
    if (IsCommunistParty(third)) {
        return Refuse(kThirdParty, "中共党员和预备党员只能填写在第一党派！");
    }
    if (IsCommunistParty(second)) {
        return Refuse(kSecondParty, "中共党员和预备党员只能填写在第一党派！");
    }
    return true;
}

// Runs none of the checks itself, so CheckBaseInfo and CheckPartyInfo belong before it. The
// derived fields are set after the grid has been read into the record, and AcceptChanges comes
// last so that it covers them too.
void TA01Common::Save() {
    TCommonStru& stru = Stru();
    stru.First();
    ReadFromGrid();
    SetFieldValue("A0104A", GetNamedText("A0104"));
    SetFieldValue("A0117A", GetNamedText("A0117"));
    // The name search also looks at the pinyin initials, so they are derived again on each save to
    // follow a changed name.
    SetFieldValue("A0101A", GetPinyinInitials(GetNamedText("A0101")));
    SetFieldValue("RDSJ", ComposePartyText());
    SetFieldValue("XGSJ", TDateHelper::TodayText());
    stru.AcceptChanges();
}

std::string TA01Common::ComposePartyText() {
    const TPartyBoxes boxes{GetNamedText(kFirstParty), GetNamedText(kJoiningDate),
                            GetNamedText(kSecondParty), GetNamedText(kThirdParty)};
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no arguments, and hides the free function.
    return edit::ComposePartyText(boxes, EmptyParties::Nothing);
}

} // namespace osmir::edit
