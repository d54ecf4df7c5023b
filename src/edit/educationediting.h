// The education and degree dialogs' decisions without their windows: which row of the
// education set one opening edits, for which category, the save's checks, the row saved or
// deleted, and the base record's education or degree written back.
#pragma once

#include "edit/dialogrefusal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TCommonStru;
class TFieldInfo;
} // namespace osmir

namespace osmir::edit {

// What one dialog edits of a row: the education or the degree.
enum class TEducationKind { Education, Degree };

class TEducationEditing {
public:
    // The education set of a package document; it outlives the editing.
    TEducationEditing(TEducationKind kind, TCommonStru& education);

    TEducationKind Kind() const { return kind_; }
    TCommonStru& Education() const { return education_; }

    // The base record field the dialog was opened for sets the caption, the detail field and
    // the category; the first row of that category with this kind's code becomes current, or
    // a new row of the person and the category is added; its two category flags are set and
    // the row shown in the bound controls. The caption to show: empty keeps the dialog's own.
    std::string Prepare(const TFieldInfo& invokingField);
    const std::string& Category() const { return category_; }
    const std::string& DetailField() const { return detailField_; }

    // The box of the code (btn_A0801B or btn_A0802B) and of its caption.
    std::string_view CodeBox() const;
    std::string_view CaptionBox() const;
    // The boxes the dialog shows, which a deletion empties.
    const std::vector<std::string_view>& Boxes() const;
    // The question asked before a save with the code box empty deletes the record.
    std::string_view DeleteQuestion() const;

    // The save's checks on the boxes' texts in their order.
    std::optional<TDialogRefusal> Check(const TBoxText& box) const;
    // The row marked as entered in the dialog, the bound boxes read into it (text fields
    // only) and the row accepted.
    void SaveRow();
    // The code box emptied and the deletion confirmed: the current row goes for good, unless
    // it also holds the other kind (a degree beside the education, or the reverse), which the
    // dialog does not show; then only this kind's own fields are emptied and the row kept.
    void DeleteRow();
    // The invoking field takes the caption box's text, the detail field (when there is one)
    // the school followed by the major; each shown in its control.
    void WriteBaseRecord(TFieldInfo& invokingField, const TBoxText& box) const;

private:
    TEducationKind kind_;
    TCommonStru& education_;
    std::string category_;
    std::string detailField_;
};

} // namespace osmir::edit
