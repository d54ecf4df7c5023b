// The annual assessments' rules and text.
#include "edit/a61common.h"

#include "base/asciicase.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/setcodes.h"

#include <algorithm>
#include <vector>

namespace osmir::edit {

namespace {

// Checks the assessment rows and composes the short text of the latest years. Save stores the rows
// before ComposeAssessmentText reads them from the set, then writes the text to the base record
// and the sheet. A row needs both a year and a result, and CheckRow compares its year with the
// other slots on the sheet.
constexpr std::string_view kYear = "A6101";
constexpr std::string_view kResult = "A6103";
constexpr std::string_view kNone = "无";
// The assessment text names the last years only.
constexpr std::size_t kYearsShown = 3;

} // namespace

bool TA61Common::CheckRow(int row) {
    SetRowEmpty(false);
    if (row < 0) {
        return true;
    }
    const std::string year = RowText(kYear, row);
    const bool noYear = IsBlank(year);
    const bool noResult = IsBlank(RowText(kResult, row));
    if (noYear && noResult) {
        // With both cells blank the slot is marked empty, not refused with a message.
        SetRowEmpty(true);
        return false;
    }
    if (noResult) {
        return Refuse(RowCellName(kResult, row), "请填写考核结果！");
    }
    if (noYear) {
        return Refuse(RowCellName(kYear, row), "请填写年度！");
    }
    if (CharacterCount(year) != 4) {
        return Refuse(RowCellName(kYear, row), "年度填写错误！");
    }
    for (int other = 0; other < kRowSlots; ++other) {
        if (other != row && RowText(kYear, other) == year) {
            // The message points at the other slot with the same year, not at the row being
            // checked.
            return Refuse(RowCellName(kYear, other), "年度不能重复！");
        }
    }
    return true;
}

bool TA61Common::Save() {
    if (!SaveRowSlots(
            kRowSlots, kAssessmentKey, [this](int row) { return CheckRow(row); }, nullptr)) {
        return false;
    }
    std::string text = GetNamedText("NDKHJG");
    // "无" is also what composing gives without entries, so a later save composes again once there
    // are some.
    if (text.empty() || text == kNone) {
        text = ComposeAssessmentText();
    }
    SetBaseRecordField("NDKHJG", text);
    SetNamedText("NDKHJG", text);
    PostBaseRecord();
    return true;
}

std::string TA61Common::ComposeAssessmentText() {
    TCommonStru& stru = Stru();
    // One reference serves the whole loop: the field gives the caption of whichever row is
    // current.
    const TFieldInfo& result = stru.FieldByName(kResult);
    std::vector<std::string> entries;
    for (int row = 0; row < stru.RowCount(); ++row) {
        stru.SetRowIndex(row);
        const std::string year = FieldValue(kYear);
        if (!year.empty()) {
            // Year and caption travel as one text, "2021=优秀", so that sorting keeps them together;
            // equal years fall in caption order.
            entries.push_back(year + "=" + result.GetDisplayText());
        }
    }
    stru.First();
    if (entries.empty()) {
        return std::string(kNone);
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const std::string& a, const std::string& b) { return UpperAscii(a) < UpperAscii(b); });
    // Five entries start at index 2 and show the last three; two entries start at 0.
    const std::size_t first = entries.size() > kYearsShown ? entries.size() - kYearsShown : 0;
    std::string text;
    for (std::size_t i = first; i < entries.size(); ++i) {
        // Cuts at the first "=", so one inside the caption would stay in the caption.
        const std::size_t equals = entries[i].find('=');
        if (!text.empty()) {
            text += "；";
        }
        text += entries[i].substr(0, equals) + "年考核" + entries[i].substr(equals + 1);
    }
    return text;
}

} // namespace osmir::edit
