// The education and degree dialogs' decisions.
#include "edit/educationediting.h"

#include "base/datehelper.h"
#include "base/stringhelper.h"
#include "base/texthelpers.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/psnstru.h"
#include "model/setcodes.h"

#include <array>
#include <utility>

namespace osmir::edit {

namespace {

// Decides what the education and degree dialogs do with the rows of one shared set. Prepare comes
// first: from the invoking field it derives the category and the detail field, and makes a
// matching or new row current. Check judges the boxes without touching the set, SaveRow and
// DeleteRow act on the current row, and WriteBaseRecord carries the result back to the invoking
// field. The two kinds differ through the field tables and the branch in Check.
constexpr std::string_view kCategoryField = "A0837";
constexpr std::string_view kFullTime = "1";
constexpr std::string_view kInService = "2";

// The settings one invoking field gives the dialog.
struct TInvocation {
    std::string_view field;
    std::string_view caption;
    std::string_view detailField;
    std::string_view category;
};

constexpr std::array<TInvocation, 4> kInvocations = {{
    {"QRZXL", "全日制学历", "QRZXLXX", kFullTime},
    {"ZZXL", "在职学历", "ZZXLXX", kInService},
    {"QRZXW", "全日制学位", "QRZXWXX", kFullTime},
    {"ZZXW", "在职学位", "ZZXWXX", kInService},
}};

// Per kind: the code field, its flags of the full-time and the in-service category, the mark
// of a row entered in the dialog, the boxes, and this kind's own fields.
struct TKindFields {
    std::string_view code;
    std::string_view otherCode;
    std::string_view fullTimeFlag;
    std::string_view inServiceFlag;
    std::string_view enteredMark;
    std::string_view deleteQuestion;
    // The order matters: the code box comes first and the caption box second, since CodeBox and
    // CaptionBox pick them by position.
    std::vector<std::string_view> boxes;
    // Emptied when this kind is deleted from a row the other kind still uses. Fields common to
    // both kinds, such as A0814 and A0824, must stay out of this list.
    std::vector<std::string_view> ownFields;
};

const TKindFields& FieldsOf(TEducationKind kind) {
    // Static, so the reference that Boxes gives out stays valid after the call.
    static const TKindFields education{"A0801B",
                                       "A0802B",
                                       "A0831",
                                       "A0838",
                                       "A0899",
                                       "没有输入学历，将删除当前学历记录，您确定要删除吗？",
                                       {"btn_A0801B", "btn_A0801A", "btn_A0804", "btn_A0807",
                                        "btn_A0814", "btn_A0827", "btn_A0824", "btn_A0881"},
                                       {"A0801B", "A0801A", "A0804", "A0807", "A0881"}};
    static const TKindFields degree{
        "A0802B",
        "A0801B",
        "A0832",
        "A0839",
        "A0898",
        "没有输入学位，将删除当前学历记录，您确定要删除吗？",
        {"btn_A0802B", "btn_A0802A", "btn_A0808", "btn_A0814", "btn_A0827", "btn_A0824"},
        {"A0802B", "A0802A", "A0808"}};
    return kind == TEducationKind::Education ? education : degree;
}

// A blank date passes, as dates are optional here. Every result other than 0 is refused, which is
// stricter than IsMalformedDate with its test for -1 alone.
bool IsBadDate(const std::string& text) {
    return !IsBlank(text) && TDateHelper::CheckDate(text, true) != 0;
}

} // namespace

TEducationEditing::TEducationEditing(TEducationKind kind, TCommonStru& education)
    : kind_(kind), education_(education) {}

std::string TEducationEditing::Prepare(const TFieldInfo& invokingField) {
    std::string caption;
    // Cleared so that a field missing from the table does not inherit the settings of an earlier
    // call; it then works with an empty category and no detail field.
    category_.clear();
    detailField_.clear();
    for (const TInvocation& invocation : kInvocations) {
        if (invocation.field == invokingField.GetFieldName()) {
            caption = invocation.caption;
            category_ = invocation.category;
            detailField_ = invocation.detailField;
        }
    }
    const TKindFields& fields = FieldsOf(kind_);
    bool found = false;
    for (education_.First(); !education_.Eof(); education_.Next()) {
        // A row of the right category counts only when it holds this kind's code; a row with just
        // the other kind's code is not taken.
        if (education_.FieldByName(kCategoryField).GetValue() == category_ &&
            !education_.FieldByName(fields.code).GetValue().empty()) {
            found = true;
            // Leaving before Next keeps the found row current for the flags below and for the
            // later save or delete.
            break;
        }
    }
    if (!found) {
        TCommonStru* base = education_.Document().FindSet(kBaseRecordSet);
        // Stays empty when the document has no base record; the new row is appended all the same.
        std::string person;
        if (base != nullptr) {
            base->First();
            person = base->FieldByName(kPersonKey).GetValue();
        }
        education_.Append();
        education_.FieldByName(kPersonKey).SetValue(std::move(person));
        education_.FieldByName(kEducationKey).SetValue(TStringHelper::NewId());
        education_.FieldByName(kCategoryField).SetValue(category_);
    }
    // Any other field counts as in-service.
    const bool fullTime = category_ == kFullTime;
    // The two flags are always written as opposites, for a found row as well as a new one.
    education_.FieldByName(fields.fullTimeFlag).SetValue(fullTime ? "1" : "0");
    education_.FieldByName(fields.inServiceFlag).SetValue(fullTime ? "0" : "1");
    // Comes last, so that the controls show the row with its key, category and flags already set.
    education_.WriteToControls();
    return caption;
}

std::string_view TEducationEditing::CodeBox() const {
    return FieldsOf(kind_).boxes.at(0);
}

std::string_view TEducationEditing::CaptionBox() const {
    return FieldsOf(kind_).boxes.at(1);
}

const std::vector<std::string_view>& TEducationEditing::Boxes() const {
    return FieldsOf(kind_).boxes;
}

std::string_view TEducationEditing::DeleteQuestion() const {
    return FieldsOf(kind_).deleteQuestion;
}

// Returns the first refusal only, so the order of the tests decides which box gets the focus. A
// degree has just its award date to check.
std::optional<TDialogRefusal> TEducationEditing::Check(const TBoxText& box) const {
    if (kind_ == TEducationKind::Degree) {
        if (IsBadDate(box("btn_A0808"))) {
            return TDialogRefusal{"学位授予时间输入不正确！", "btn_A0808"};
        }
        return std::nullopt;
    }
    const std::string enrolment = box("btn_A0804");
    const std::string graduation = box("btn_A0807");
    if (IsBadDate(enrolment)) {
        return TDialogRefusal{"入学时间输入不正确！", "btn_A0804"};
    }
    if (IsBadDate(graduation)) {
        return TDialogRefusal{"毕业时间输入不正确！", "btn_A0807"};
    }
    // Valid dates are digits from year down to day, so comparing them as text compares them in
    // time: "20200901" is less than "20240630". A month counts as before its days, "202009" being
    // a prefix of "20200901". With either date blank there is nothing to compare.
    if (!IsBlank(enrolment) && !IsBlank(graduation) &&
        !(TrimBlanks(enrolment) < TrimBlanks(graduation))) {
        return TDialogRefusal{"入学时间不能晚于毕业时间！", "btn_A0807"};
    }
    const std::string years = box("btn_A0881");
    if (!years.empty() && !TStringHelper::IsDigits(years)) {
        return TDialogRefusal{"学制年限只能填写数字！", "btn_A0881"};
    }
    return std::nullopt;
}

// Works on the row that Prepare left current, and marks it as entered through this kind's dialog
// before the boxes are read into it.
void TEducationEditing::SaveRow() {
    education_.FieldByName(FieldsOf(kind_).enteredMark).SetValue("1");
    education_.ReadFromControls();
    education_.PostRow();
}

void TEducationEditing::DeleteRow() {
    const TKindFields& fields = FieldsOf(kind_);
    if (education_.Eof()) {
        return;
    }
    // One row can hold both an education and a degree. It is removed whole only when the other
    // kind's code is empty; otherwise just this kind's own fields and flags are reset and the row
    // is posted.
    if (education_.FieldByName(fields.otherCode).GetValue().empty()) {
        education_.DeleteRow(DeletedRows::Discard);
        return;
    }
    for (const std::string_view field : fields.ownFields) {
        education_.FieldByName(field).SetValue({});
    }
    education_.FieldByName(fields.fullTimeFlag).SetValue("0");
    education_.FieldByName(fields.inServiceFlag).SetValue("0");
    education_.PostRow();
}

// Needs the detail field chosen by Prepare. The invoking field gets the caption box's text, not
// the code, and both fields are refreshed in their controls at once.
void TEducationEditing::WriteBaseRecord(TFieldInfo& invokingField, const TBoxText& box) const {
    invokingField.SetValue(box(CaptionBox()));
    invokingField.ShowInControl();
    if (detailField_.empty()) {
        return;
    }
    TCommonStru& base = invokingField.Owner();
    if (TFieldInfo* detail = base.FindField(detailField_)) {
        // The two texts are joined without a separator: "AB" and "CD" give "ABCD".
        detail->SetValue(box("btn_A0814") + box("btn_A0824"));
        detail->ShowInControl();
    }
}

} // namespace osmir::edit
