// The party membership rules and text.
#include "edit/partyrules.h"

#include "base/asciicase.h"
#include "base/datehelper.h"
#include "base/texthelpers.h"
#include "edit/celltexts.h"

#include <array>

namespace osmir::edit {

namespace {

constexpr std::array<std::string_view, 2> kCommunistParty = {"中共党员", "预备党员"};

// "yyyymmdd" or "yyyymm" as "yyyy.mm".
std::string JoiningMonth(std::string_view date) {
    const std::string_view year = date.substr(0, 4);
    // A longer date loses its day: "19781112" gives "1978.11". With four characters or fewer the
    // month is empty and the dot remains; the length test also keeps substr from throwing on a
    // shorter text.
    const std::string_view month = date.size() > 4 ? date.substr(4, 2) : std::string_view();
    return std::string(year) + "." + std::string(month);
}

} // namespace

// Blank boxes never match, so two parties left empty are no clash.
bool SamePartyName(std::string_view first, std::string_view second) {
    return !IsBlank(first) && !IsBlank(second) &&
           EqualsIgnoringAsciiCase(TrimBlanks(first), TrimBlanks(second));
}

bool AsksForJoiningDate(std::string_view firstPartyCode) {
    return firstPartyCode == "01" || firstPartyCode == "02";
}

// Compares the exact text, without the trimming that SamePartyName does.
bool OnlyFirstPartyMayName(std::string_view partyText) {
    return partyText == kCommunistParty[0] || partyText == kCommunistParty[1];
}

// Returns the first refusal only. With joinedEnabled false the date is not examined, even if the
// box holds text.
std::optional<TPartyRefusal> CheckPartyBoxes(const TPartyBoxes& boxes, bool joinedEnabled) {
    if (joinedEnabled && boxes.joined.empty()) {
        return TPartyRefusal{"如果第一党派为中共党员、预备党员则入党时间不能为空！",
                             PartyBox::Joined, false};
    }
    if (joinedEnabled && TDateHelper::CheckDate(boxes.joined, true) == -1) {
        return TPartyRefusal{"“参加时间”日期格式不正确，只能输入6位或者8位有效日期，"
                             "如：197812或者19781112",
                             PartyBox::Joined, false};
    }
    // Each clash points at the later of the two boxes.
    if (SamePartyName(boxes.first, boxes.second)) {
        return TPartyRefusal{"第一党派和第二党派不能为相同的名称！", PartyBox::Second, true};
    }
    if (SamePartyName(boxes.first, boxes.third)) {
        return TPartyRefusal{"第一党派和第三党派不能为相同的名称！", PartyBox::Third, true};
    }
    if (SamePartyName(boxes.second, boxes.third)) {
        return TPartyRefusal{"第二党派和第三党派不能为相同的名称！", PartyBox::Third, true};
    }
    return std::nullopt;
}

std::string PartyShortName(std::string_view name) {
    return name == "九三学社" ? std::string("九三") : std::string(name);
}

// Without a date, first A and second 九三学社 give "（A、九三）". With the date 19781112 the first party is
// left out, as the month stands for it, and the result is "九三(1978.11)", or just "1978.11" when no
// other party is named.
std::string ComposePartyText(const TPartyBoxes& boxes, EmptyParties empty) {
    std::string parties;
    const auto addParty = [&parties](std::string_view name) {
        if (!name.empty()) {
            parties += PartyShortName(name) + "、";
        }
    };
    if (boxes.joined.empty()) {
        addParty(boxes.first);
    }
    addParty(boxes.second);
    addParty(boxes.third);
    constexpr std::string_view kSeparator = "、";
    if (std::string_view(parties).ends_with(kSeparator)) {
        // The mark takes several bytes in UTF-8, so its whole size is cut.
        parties.resize(parties.size() - kSeparator.size());
    }
    if (!boxes.joined.empty()) {
        const std::string month = JoiningMonth(boxes.joined);
        return parties.empty() ? month : parties + "(" + month + ")";
    }
    // Any other choice of empty lets a text without parties become a bare pair of brackets.
    if (parties.empty() && empty == EmptyParties::Nothing) {
        return parties;
    }
    return "（" + parties + "）";
}

} // namespace osmir::edit
