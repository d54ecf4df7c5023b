// The posts dialog's decisions.
#include "edit/postsediting.h"

#include "base/datehelper.h"
#include "base/stringhelper.h"
#include "base/texthelpers.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/psnstru.h"
#include "model/setcodes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace osmir::edit {

namespace {

// Works on the posts set through its current row: the loops that list posts, compose the duty text
// or find the level move the row index and put it back afterwards. newRowPending_ ties the editing
// steps together: AddRow sets it, it blocks a further add or a delete, and SaveRow or Finish
// clears it. Check only reads the texts handed to it and SaveRow checks nothing, so the caller has
// to run Check first. Finish writes the duty text it is given, along with the level it works out
// itself, into the base record.
constexpr std::string_view kUnit = "A0201A";
constexpr std::string_view kPostName = "A0215A";
constexpr std::string_view kOrder = "A0223";
constexpr std::string_view kLevel = "A0221";
constexpr std::string_view kLevelReached = "A0288";
constexpr std::string_view kState = "A0278";
constexpr std::string_view kRemovedState = "0";
constexpr std::string_view kCurrentState = "1";

// The control name serves twice: to fetch the box's text and to name the box in the refusal.
struct TRequiredBox {
    std::string_view control;
    std::string_view message;
};

// Array order is the order of checking; the first blank box is the one reported.
constexpr std::array<TRequiredBox, 2> kRequiredBoxes = {{
    {"btn_A0222", "工作岗位类别不能为空！"},
    {"btn_A0215A", "职务名称不能为空！"},
}};

constexpr std::string_view kAppointedBox = "btn_A0243";
constexpr std::string_view kLevelReachedBox = "btn_A0288";
constexpr std::string_view kRemovedBox = "btn_A0265";
constexpr std::array<std::string_view, 3> kExchangeBoxes = {"btn_A0291", "btn_A0292", "btn_A0293"};

std::string Flag(bool on) {
    return on ? "1" : "0";
}

// A date box that holds something that is no date of the past (a year and month will do).
bool IsBadDate(const std::string& text) {
    // A blank box passes, which makes the three dates optional; zero from CheckDate means
    // accepted.
    return !IsBlank(text) && TDateHelper::CheckDate(text, true) != 0;
}

} // namespace

TPostsEditing::TPostsEditing(TCommonStru& posts) : posts_(posts) {}

std::vector<TPostsEditing::TListLine> TPostsEditing::ListLines() const {
    std::vector<TListLine> lines;
    const TFieldInfo& unit = posts_.FieldByName(kUnit);
    const TFieldInfo& post = posts_.FieldByName(kPostName);
    const TFieldInfo& state = posts_.FieldByName(kState);
    // The field references are fetched once and read again after each SetRowIndex, so the loop
    // relies on them following the row index. The old index is restored at the end to keep the
    // dialog on its row.
    const int current = posts_.RowIndex();
    for (int row = 0; row < posts_.RowCount(); ++row) {
        posts_.SetRowIndex(row);
        lines.push_back({unit.GetValue(), post.GetValue(), state.GetDisplayText()});
    }
    posts_.SetRowIndex(current);
    return lines;
}

// An empty state counts as current here, while CurrentPostLevel wants exactly "1".
TPostsEditing::TPostMarks TPostsEditing::MarksOfCurrentRow() const {
    return {posts_.FieldByName(kState).GetValue() != kRemovedState,
            posts_.FieldByName("A0251D").GetValue() == "1",
            posts_.FieldByName("A0201D").GetValue() == "1"};
}

bool TPostsEditing::AddRow() {
    if (newRowPending_) {
        return false;
    }
    TCommonStru* base = posts_.Document().FindSet(kBaseRecordSet);
    std::string person;
    // The key comes from the first base row. Without a base set the post is still added, with an
    // empty person key.
    if (base != nullptr) {
        base->First();
        person = base->FieldByName(kPersonKey).GetValue();
    }
    posts_.Append();
    posts_.FieldByName(kPersonKey).SetValue(std::move(person));
    posts_.FieldByName(kPostKey).SetValue(TStringHelper::NewId());
    newRowPending_ = true;
    return true;
}

// Depends on the moment of the call: it is the row count, removed posts included, so four rows
// give "4".
std::string TPostsEditing::NewPostOrder() const {
    return std::to_string(posts_.RowCount());
}

std::optional<TDialogRefusal> TPostsEditing::Check(const TBoxText& box,
                                                   std::string_view levelDateLabel) {
    for (const TRequiredBox& required : kRequiredBoxes) {
        if (IsBlank(box(required.control))) {
            return TDialogRefusal{std::string(required.message), std::string(required.control)};
        }
    }
    // Blank boxes are refused first, then malformed dates, and only then is the order of two dates
    // judged, when both are known to be dates.
    const std::string appointed = box(kAppointedBox);
    const std::string removed = box(kRemovedBox);
    if (IsBadDate(appointed)) {
        return TDialogRefusal{"任职时间输入不正确！", std::string(kAppointedBox)};
    }
    // The label changes with the chosen level, so the caller passes the present one and the
    // message names the box as the operator sees it.
    if (IsBadDate(box(kLevelReachedBox))) {
        return TDialogRefusal{std::string(levelDateLabel) + "输入不正确！",
                              std::string(kLevelReachedBox)};
    }
    if (IsBadDate(removed)) {
        return TDialogRefusal{"免职时间输入不正确！", std::string(kRemovedBox)};
    }
    // Compared as text, which follows the calendar when both are written year first in the same
    // layout: "201503" against a removal in "201206" is refused, equal dates pass.
    if (!IsBlank(appointed) && !IsBlank(removed) && TrimBlanks(appointed) > TrimBlanks(removed)) {
        return TDialogRefusal{"免职时间不能早于任职时间！", std::string(kRemovedBox)};
    }
    return std::nullopt;
}

void TPostsEditing::SaveRow(const TPostMarks& marks, const TBoxText& box) {
    // The bound boxes are read before the marks and the exchange flag are set, and PostRow follows
    // so that it accepts them together.
    posts_.ReadFromControls();
    posts_.FieldByName(kState).SetValue(Flag(marks.current));
    posts_.FieldByName("A0251D").SetValue(Flag(marks.exceptional));
    posts_.FieldByName("A0201D").SetValue(Flag(marks.leadership));
    // Worked out anew at each save: one filled box is enough for "1", and emptying all three
    // brings back "0".
    const bool exchanged =
        std::any_of(kExchangeBoxes.begin(), kExchangeBoxes.end(),
                    [&box](std::string_view control) { return !box(control).empty(); });
    posts_.FieldByName("A0279").SetValue(Flag(exchanged));
    posts_.PostRow();
    // Cleared last, so an exception from PostRow leaves the new post pending.
    newRowPending_ = false;
}

// The flag decides, not the row: while a new post waits, no row is deleted.
bool TPostsEditing::DeleteRow() {
    if (newRowPending_) {
        return false;
    }
    posts_.DeleteRow(DeletedRows::Discard);
    return true;
}

// Posts x and y of unit A and z of unit B, in that order, give "，Ax，y，Bz"; the leading comma is
// cut and the organisation name put in front.
std::string TPostsEditing::ComposeDutyText() const {
    struct TEntry {
        std::string order;
        std::string unit;
        std::string post;
    };
    std::vector<TEntry> entries;
    const int current = posts_.RowIndex();
    for (int row = 0; row < posts_.RowCount(); ++row) {
        posts_.SetRowIndex(row);
        if (posts_.FieldByName(kState).GetValue() == kRemovedState) {
            continue;
        }
        // Unit and post travel joined by "_" and part again at its first one.
        const std::string value =
            posts_.FieldByName(kUnit).GetValue() + "_" + posts_.FieldByName(kPostName).GetValue();
        // The search cannot fail, as the "_" was just put in; a post name with a "_" of its own
        // stays whole.
        const std::size_t bar = value.find('_');
        entries.push_back(
            {posts_.FieldByName(kOrder).GetValue(), value.substr(0, bar), value.substr(bar + 1)});
    }
    posts_.SetRowIndex(current);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.order < b.order; });
    std::string text;
    std::string previousUnit;
    for (const TEntry& entry : entries) {
        text += "，";
        // Only the unit just before is compared, so A, B, A names A twice.
        if (entry.unit != previousUnit) {
            text += entry.unit;
            previousUnit = entry.unit;
        }
        text += entry.post;
    }
    // Without a current post the result is empty, not the bare organisation name.
    if (text.empty()) {
        return text;
    }
    text.erase(0, std::string_view("，").size());
    // Done before the organisation name is added, which therefore keeps its own characters.
    text.erase(std::remove(text.begin(), text.end(), '>'), text.end());
    return posts_.Document().GetOrgName() + text;
}

// With current posts (no date, no level), ("201503", L1), ("201206", L2) and ("201001", no level),
// the first is replaced as undecided, L1 by the earlier L2, and the last is passed over for want
// of a level. Without a current post both texts stay empty, and Finish writes them so.
TPostsEditing::TPostLevel TPostsEditing::CurrentPostLevel() const {
    TPostLevel chosen;
    std::string chosenDate;
    bool any = false;
    const TFieldInfo& level = posts_.FieldByName(kLevel);
    const TFieldInfo& reached = posts_.FieldByName(kLevelReached);
    const int current = posts_.RowIndex();
    for (int row = 0; row < posts_.RowCount(); ++row) {
        posts_.SetRowIndex(row);
        if (posts_.FieldByName(kState).GetValue() != kCurrentState) {
            continue;
        }
        // A post without date and level says nothing: the next current post is taken instead.
        const bool undecided = !any || (chosenDate.empty() && chosen.caption.empty());
        const bool earlier = !level.GetValue().empty() && chosenDate > reached.GetValue();
        if (undecided || earlier) {
            any = true;
            chosenDate = reached.GetValue();
            chosen = {level.GetDisplayText(), level.GetValue()};
        }
    }
    posts_.SetRowIndex(current);
    return chosen;
}

void TPostsEditing::Finish(const std::string& dutyText) {
    if (TCommonStru* base = posts_.Document().FindSet(kBaseRecordSet);
        base != nullptr && base->RowCount() > 0) {
        const TPostLevel level = CurrentPostLevel();
        base->First();
        // The pairs are bound by value, so moving the text out empties only the loop's own copy.
        for (auto [field, value] : std::array<std::pair<std::string_view, std::string>, 4>{{
                 {"A0192", dutyText},
                 {"A0192A", dutyText},
                 {"A0149", level.caption},
                 {"A0148", level.code},
             }}) {
            TFieldInfo& info = base->FieldByName(field);
            info.SetValue(std::move(value));
            info.ShowInControl();
        }
    }
    // Runs even without a base record; the flag goes too, since the pending row is among the
    // dropped changes.
    posts_.CancelChanges();
    newRowPending_ = false;
}

// "职务层次" gives "任职务层次时间", the same as kLevelDateLabel; Check puts such a label before "输入不正确！".
std::string TPostsEditing::LevelDateLabel(std::string_view levelText) {
    return "任" + std::string(levelText) + "时间";
}

} // namespace osmir::edit
