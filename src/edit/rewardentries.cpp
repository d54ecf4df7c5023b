// The rewards and punishments entry.
#include "edit/rewardentries.h"

#include "base/datehelper.h"
#include "base/stringhelper.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/setcodes.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

namespace osmir::edit {

namespace {

// The item code's prefix picks the sentence's wording. A code with neither prefix is worded as a
// punishment, yet without anyCodeRevoked it gets no revocation clause.
constexpr std::string_view kRewardCodes = "01";
constexpr std::string_view kPunishmentCodes = "02";
constexpr int kChineseDate = 3;

// Lines are plain string arrays, so this order has to match LineOf, the constructor's push_back
// and kRewardColumns.
enum Column : std::size_t {
    kItemColumn,
    kNameColumn,
    kLevelColumn,
    kPostLevelColumn,
    kNatureColumn,
    kAuthorityColumn,
    kApprovedColumn,
    kRevokedColumn,
};

// "yyyymm" as its first day, so that both dates compare as days.
std::string FullDate(std::string_view date) {
    // Eight-digit dates sort as strings in calendar order. "200808" becomes "20080801", so
    // approval on "20080804" counts as later than a revocation given as "200808", and Check
    // refuses the pair.
    return date.size() == 6 ? std::string(date) + "01" : std::string(date);
}

// Indexes codes_, which Click fills by position from kRewardCodeFields; the enum and that array
// must keep the same order.
std::size_t CodeIndex(RewardCode which) {
    return static_cast<std::size_t>(which);
}

TRewardLine LineOf(const TRewardBoxes& boxes) {
    return {boxes.item,   boxes.name,      boxes.level,    boxes.postLevel,
            boxes.nature, boxes.authority, boxes.approved, boxes.revoked};
}

} // namespace

std::string RewardSentence(std::string_view code, std::string_view name, std::string_view approved,
                           std::string_view authority, std::string_view revoked,
                           bool anyCodeRevoked) {
    std::string sentence = TDateHelper::FormatDateText(approved, kChineseDate);
    sentence.append("经").append(authority).append("批准，");
    if (code.starts_with(kRewardCodes)) {
        sentence.append(name).append("。");
    } else {
        sentence.append("受").append(name).append("处分。");
    }
    // An empty formatted date means no revocation clause, whatever the code.
    const std::string revocation = TDateHelper::FormatDateText(revoked, kChineseDate);
    if (!revocation.empty() && (anyCodeRevoked || code.starts_with(kPunishmentCodes))) {
        // The full stop gives way to the clause, which brings its own: "…记三等功。" turns into
        // "…记三等功，于…撤销。". The stop takes several bytes, so a whole character has to go, not one
        // byte.
        sentence = WithoutLastCharacter(sentence);
        sentence.append("，于").append(revocation).append("撤销。");
    }
    return sentence;
}

std::string AppendRewardSentence(std::string_view text, std::string_view sentence) {
    // The first sentence has no earlier full stop to replace, so it is taken as it is.
    if (text.empty()) {
        return std::string(sentence);
    }
    return WithoutLastCharacter(text) + "；" + std::string(sentence);
}

bool IsDigitEntryKey(std::string_view keyText) {
    return keyText.empty() || keyText == "\b" ||
           std::all_of(keyText.begin(), keyText.end(),
                       [](char character) { return character >= '0' && character <= '9'; });
}

// Builds the lines by walking the set, which moves its current row. The coded columns take the
// display text, the others the stored value; the codes themselves stay in the set until Click or
// AppendSentence reads them.
TRewardEntries::TRewardEntries(TCommonStru& rewards, std::string personId)
    : rewards_(rewards), personId_(std::move(personId)) {
    for (int row = 0; row < rewards_.RowCount(); ++row) {
        rewards_.SetRowIndex(row);
        // Reads from whichever row is current, so SetRowIndex has to come first in each round.
        const auto value = [this](std::string_view field) {
            return rewards_.FieldByName(field).GetValue();
        };
        lines_.push_back({rewards_.FieldByName("A14Z304B").GetDisplayText(), value("A14Z304A"),
                          rewards_.FieldByName("A14Z314").GetDisplayText(),
                          rewards_.FieldByName("A14Z315").GetDisplayText(),
                          rewards_.FieldByName("A14Z328").GetDisplayText(), value("A14Z311A"),
                          value("A14Z307"), value("A14Z324")});
    }
    // The walk ends on the last row, so the set is moved back. No line is selected yet: selected_
    // stays empty until Click.
    rewards_.First();
}

std::optional<TRewardBoxes> TRewardEntries::Click(std::optional<int> line) {
    if (lines_.empty()) {
        selected_.reset();
        rewards_.SetRowIndex(-1);
        return std::nullopt;
    }
    const int chosen = line.value_or(0);
    selected_ = chosen;
    rewards_.SetRowIndex(chosen);
    // The lines hold captions, not codes, so the codes are fetched from the row. Without this,
    // saving the clicked line would write the codes of the entry handled before it.
    for (std::size_t code = 0; code < codes_.size(); ++code) {
        codes_[code] = rewards_.FieldByName(kRewardCodeFields[code]).GetValue();
    }
    return BoxesOf(chosen);
}

// With no selection, the next Save appends instead of overwriting. The set's current row and the
// modified flag are left as they are.
void TRewardEntries::Add() {
    selected_.reset();
    codes_ = {};
}

const std::string& TRewardEntries::Code(RewardCode which) const {
    return codes_[CodeIndex(which)];
}

void TRewardEntries::Pick(RewardCode which, const std::optional<std::string>& code) {
    codes_[CodeIndex(which)] = code.value_or(std::string());
    modified_ = true;
}

// The order decides which refusal is shown when several apply: missing name, missing item, the
// date formats, then the order of the dates. Empty dates pass.
std::optional<TRewardRefusal> TRewardEntries::Check(const TRewardBoxes& boxes) {
    if (boxes.name.empty()) {
        return TRewardRefusal{"奖惩名称不能为空！", RewardBox::Name, true};
    }
    if (boxes.item.empty()) {
        return TRewardRefusal{"奖惩名称代码不能为空！", RewardBox::Item, false};
    }
    if (!boxes.approved.empty() && TDateHelper::CheckDate(boxes.approved, true) == -1) {
        return TRewardRefusal{"批准日期格式不正确，正确格式为:200808 或 20080804 ",
                              RewardBox::Approved, true};
    }
    if (!boxes.revoked.empty() && TDateHelper::CheckDate(boxes.revoked, true) == -1) {
        return TRewardRefusal{"撤销日期格式不正确，正确格式为:200808 或 20080804 ",
                              RewardBox::Revoked, true};
    }
    // Both are valid dates by now, so they compare as days.
    if (!boxes.approved.empty() && !boxes.revoked.empty() &&
        FullDate(boxes.approved) > FullDate(boxes.revoked)) {
        return TRewardRefusal{"撤销日期不能早于批准日期", RewardBox::Revoked, true};
    }
    return std::nullopt;
}

std::optional<TRewardBoxes> TRewardEntries::Save(const TRewardBoxes& boxes) {
    std::optional<TRewardBoxes> shown;
    try {
        if (selected_) {
            rewards_.SetRowIndex(*selected_);
            // The line changes before its row does, so if writing the row throws, the list still
            // shows what was typed.
            lines_[static_cast<std::size_t>(*selected_)] = LineOf(boxes);
        } else {
            // Line and row are both added at the end, which keeps line i on row i. Only a new row
            // gets the person's key and a fresh id; an edited row keeps its own.
            lines_.push_back(LineOf(boxes));
            rewards_.Append();
            rewards_.FieldByName(kPersonKey).SetValue(personId_);
            rewards_.FieldByName(kRewardKey).SetValue(TStringHelper::NewId());
        }
        WriteRow(boxes);
        // Click selects the new line, index 2 when there are now three, and reloads the codes from
        // the row just written.
        if (!selected_) {
            Click(static_cast<int>(lines_.size()) - 1);
        }
        shown = BoxesOf(*selected_);
        // Reached only when nothing threw, so after a failed save the entry still counts as
        // modified.
        modified_ = false;
    } catch (const std::exception&) {
        // Given up silently, as the entry promises: the list shows what was typed.
    }
    return shown;
}

// Writes to the set's current row, which Save has to position first. Coded fields get the picked
// codes, not the captions in the boxes.
void TRewardEntries::WriteRow(const TRewardBoxes& boxes) {
    const auto set = [this](std::string_view field, std::string value) {
        rewards_.FieldByName(field).SetValue(std::move(value));
    };
    set("A14Z304B", Code(RewardCode::Item));
    set("A14Z304A", boxes.name);
    set("A14Z314", Code(RewardCode::Level));
    set("A14Z315", Code(RewardCode::PostLevel));
    set("A14Z328", Code(RewardCode::Nature));
    set("A14Z311A", boxes.authority);
    set("A14Z307", boxes.approved);
    set("A14Z324", boxes.revoked);
    rewards_.PostRow();
}

bool TRewardEntries::Delete(std::optional<TRewardBoxes>& shown) {
    if (!selected_) {
        return false;
    }
    shown.reset();
    try {
        rewards_.SetRowIndex(*selected_);
        lines_.erase(lines_.begin() + *selected_);
        // Cleared before the row is deleted, so an exception there cannot leave selected_ pointing
        // at the erased line.
        selected_.reset();
        rewards_.DeleteRow(DeletedRows::Discard);
        if (!lines_.empty()) {
            shown = Click(static_cast<int>(lines_.size()) - 1);
        }
    } catch (const std::exception&) {
        // Given up silently, as a failed save is.
    }
    // True means a line was selected, even when an exception cut the deletion short; shown is then
    // empty.
    return true;
}

std::string TRewardEntries::AppendSentence(std::string_view description, int line) const {
    const TRewardLine& columns = lines_.at(static_cast<std::size_t>(line));
    // The line's index is its row's.
    rewards_.SetRowIndex(line);
    // The line holds only the item's caption, while the sentence's form depends on the code.
    // Reading it leaves the set on this row, even though the method is const.
    const std::string code = rewards_.FieldByName("A14Z304B").GetValue();
    return AppendRewardSentence(
        description, RewardSentence(code, columns[kNameColumn], columns[kApprovedColumn],
                                    columns[kAuthorityColumn], columns[kRevokedColumn], true));
}

std::string TRewardEntries::DescribeAll() const {
    const int current = rewards_.RowIndex();
    std::string description;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        // Each result is the next call's input, so "甲。" followed by "乙。" grows into "甲；乙。".
        description = AppendSentence(description, static_cast<int>(line));
    }
    // AppendSentence moved the current row with each line; the earlier one is put back so that the
    // selected entry stays current.
    rewards_.SetRowIndex(current);
    return description;
}

bool TRewardEntries::AsksBeforeClosing() const {
    return modified_ || !rewards_.AreBoundFieldsUnchanged();
}

// The inverse of LineOf. An index outside the list throws std::out_of_range, which Save and Delete
// catch but Click passes on to its caller.
TRewardBoxes TRewardEntries::BoxesOf(int line) const {
    const TRewardLine& columns = lines_.at(static_cast<std::size_t>(line));
    return {columns[kItemColumn],      columns[kNameColumn],   columns[kLevelColumn],
            columns[kPostLevelColumn], columns[kNatureColumn], columns[kAuthorityColumn],
            columns[kApprovedColumn],  columns[kRevokedColumn]};
}

} // namespace osmir::edit
