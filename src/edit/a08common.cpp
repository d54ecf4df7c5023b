// Education and degrees: rules, flags and the highest levels.
#include "edit/a08common.h"

#include "base/stringhelper.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/setcodes.h"

#include <array>
#include <string>

namespace osmir::edit {

namespace {

constexpr std::string_view kCategory = "A0837";
constexpr std::string_view kEducation = "A0801B";
constexpr std::string_view kDegree = "A0802B";
constexpr std::string_view kSchool = "A0814";
constexpr std::string_view kMajor = "A0827";
constexpr std::string_view kEnrolment = "A0804";
constexpr std::string_view kGraduation = "A0807";
constexpr std::string_view kConferral = "A0808";
constexpr std::string_view kYears = "A0881";
constexpr std::string_view kFullTime = "全日制";
constexpr std::string_view kInService = "在职";
// The highest overall education and degree.
constexpr std::string_view kHighestEducationFlag = "A0834";
constexpr std::string_view kHighestDegreeFlag = "A0835";
// Reset on every row saved; the summary sets the chosen rows' flags again.
constexpr std::array<std::string_view, 6> kLevelFlags = {"A0831", "A0832", "A0838",
                                                         "A0839", "A0834", "A0835"};

// Pairs a column with the message that refuses it; the code rules and the date rules both use it.
struct TCodeCell {
    std::string_view field;
    std::string_view message;
};

constexpr std::array<TCodeCell, 3> kCodeCells = {{
    {kEducation, "学历代码不能为空！"},
    {kDegree, "学位代码不能为空！"},
    {kMajor, "所学专业代码不能为空！"},
}};

constexpr std::array<TCodeCell, 3> kDateCells = {{
    {kConferral, "学位授予时间输入不正确！"},
    {kEnrolment, "入学时间输入不正确！"},
    {kGraduation, "毕业时间输入不正确！"},
}};

} // namespace

// As false stands for both an unused slot and a refused row, the row-empty flag is cleared first
// and set only for the unused slot. A negative row passes unchecked.
bool TA08Common::CheckRow(int row) {
    SetRowEmpty(false);
    if (row < 0) {
        return true;
    }
    if (AreRowCellsEmpty({kCategory, kEducation, kDegree, kSchool, kMajor, kEnrolment, kGraduation,
                          kConferral, kYears},
                         row)) {
        SetRowEmpty(true);
        return false;
    }
    if (IsBlank(RowText(kCategory, row))) {
        return Refuse(RowCellName(kCategory, row), "教育类别不能为空！");
    }
    // A code is demanded only where the cell has text, so a person with an education but no degree
    // can leave the degree cell blank.
    for (const TCodeCell& cell : kCodeCells) {
        if (!IsBlank(RowText(cell.field, row)) && IsBlank(RowCode(cell.field, row))) {
            return Refuse(RowCellName(cell.field, row), std::string(cell.message));
        }
    }
    for (const TCodeCell& cell : kDateCells) {
        const std::string date = RowText(cell.field, row);
        if (!IsBlank(date) && !IsPastDate(date)) {
            return Refuse(RowCellName(cell.field, row), std::string(cell.message));
        }
    }
    const std::string enrolment = RowText(kEnrolment, row);
    const std::string graduation = RowText(kGraduation, row);
    // The comparison is on text with the year leading, and enrolment must be the smaller: "200409"
    // with "200807" passes. If either date is blank the rule does not apply.
    if (!IsBlank(enrolment) && !IsBlank(graduation) && !(enrolment < graduation)) {
        return Refuse(RowCellName(kGraduation, row), "入学时间不能晚于毕业时间！");
    }
    const std::string years = RowText(kYears, row);
    if (!IsBlank(years) && !TStringHelper::IsDigits(years)) {
        return Refuse(RowCellName(kYears, row), "学制年限只能填写数字！");
    }
    // One of the two may be missing, but a row with neither has nothing for the summaries to
    // choose from.
    if (IsBlank(RowText(kEducation, row)) && IsBlank(RowText(kDegree, row))) {
        return Refuse(RowCellName(kEducation, row), "学历学位不能同时为空！");
    }
    return true;
}

// Works in a fixed order: save the rows with their level flags reset, choose the highest rows,
// write the summaries, then flag the higher of each pair. Without the reset, a row that was
// highest at an earlier save would keep its flag. A refused row ends the save before any summary
// is written.
bool TA08Common::Save() {
    const auto completeRow = [this](int) {
        SetFieldValue("A0899", "1");
        SetFieldValue("A0898", "1");
        for (std::string_view flag : kLevelFlags) {
            SetFieldValue(flag, "0");
        }
    };
    if (!SaveRowSlots(
            kRowSlots, kEducationKey, [this](int row) { return CheckRow(row); }, completeRow)) {
        return false;
    }
    TCategoryChoices fullTime;
    TCategoryChoices inService;
    // The choice is made from the sheet's cells by slot, and the slot number kept in it later
    // serves as the row index in the set as well.
    for (int row = 0; row < kRowSlots; ++row) {
        const std::string category = RowText(kCategory, row);
        // The category text must match exactly; a row of any other category, or an unused slot,
        // takes no part in the summaries.
        TCategoryChoices* choices =
            category == kFullTime ? &fullTime : (category == kInService ? &inService : nullptr);
        if (choices != nullptr) {
            ChooseHighest(choices->education, kEducation, row);
            ChooseHighest(choices->degree, kDegree, row);
        }
    }
    WriteChoice(fullTime.education, "QRZXL", "QRZXLXX", "A0831");
    WriteChoice(fullTime.degree, "QRZXW", "QRZXWXX", "A0832");
    WriteChoice(inService.education, "ZZXL", "ZZXLXX", "A0838");
    WriteChoice(inService.degree, "ZZXW", "ZZXWXX", "A0839");
    // These calls read the summary fields back from the base record, so they have to follow the
    // four WriteChoice calls.
    FlagHigherOf(fullTime.education, inService.education, "QRZXL", "ZZXL", kHighestEducationFlag);
    FlagHigherOf(fullTime.degree, inService.degree, "QRZXW", "ZZXW", kHighestDegreeFlag);
    PostBaseRecord();
    return true;
}

// Lower codes are higher levels. A category whose rows have no code keeps its last row.
void TA08Common::ChooseHighest(TChoice& choice, std::string_view field, int row) {
    std::string code = RowCode(field, row);
    // With the codes "21", empty and "11" in three slots, the first is taken, the second is
    // ignored and the third replaces it. Equal codes keep the earlier slot.
    if (choice.code.empty() || (!code.empty() && code < choice.code)) {
        choice.row = row;
        choice.code = std::move(code);
        choice.caption = RowText(field, row);
    }
}

void TA08Common::WriteChoice(const TChoice& choice, std::string_view mainField,
                             std::string_view detailField, std::string_view flag) {
    // The detail is emptied first, so that a school from an earlier save does not remain when
    // there is no choice now.
    ShowSummary(detailField, {});
    ShowSummary(mainField, choice.row < 0 ? std::string() : choice.caption);
    // A negative row means that no slot had this category. A chosen row whose cell has no text is
    // treated alike: both summaries stay empty and no flag is set.
    if (choice.row < 0 || choice.caption.empty()) {
        return;
    }
    SetRowFlag(choice.row, flag);
    // School and major are joined without a separator: "师范学院" and "数学" give "师范学院数学".
    ShowSummary(detailField, RowText(kSchool, choice.row) + RowText(kMajor, choice.row));
}

void TA08Common::FlagHigherOf(const TChoice& fullTime, const TChoice& inService,
                              std::string_view fullTimeField, std::string_view inServiceField,
                              std::string_view flag) {
    TCommonStru& base = BaseRecord();
    // Whether a side exists is judged by its summary text, not by its code, because a choice can
    // hold a row with an empty code.
    const bool hasFullTime = !base.FieldByName(fullTimeField).GetValue().empty();
    const bool hasInService = !base.FieldByName(inServiceField).GetValue().empty();
    if (!hasFullTime && !hasInService) {
        return;
    }
    // The greater code is the lower level. Full time "21" against in-service "11" flags the
    // in-service row; equal codes flag the full-time row. When only one side exists, it is
    // flagged.
    const bool inServiceHigher = !hasFullTime || (hasInService && fullTime.code > inService.code);
    SetRowFlag(inServiceHigher ? inService.row : fullTime.row, flag);
}

// Runs after the slots have been saved, so the change needs its own PostRow. The set is left on
// the flagged row.
void TA08Common::SetRowFlag(int row, std::string_view flag) {
    TCommonStru& stru = Stru();
    stru.SetRowIndex(row);
    SetFieldValue(flag, "1");
    stru.PostRow();
}

void TA08Common::ShowSummary(std::string_view field, std::string text) {
    // The record gets its copy first, since the next line moves the text away.
    SetBaseRecordField(field, text);
    SetNamedText(field, std::move(text));
}

} // namespace osmir::edit
