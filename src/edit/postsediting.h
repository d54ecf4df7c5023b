// The posts dialog's decisions without its window: the posts of the document in force listed,
// added, checked, saved and deleted one at a time, the person's post text and current post
// level composed from them, and the base record's post fields written when the dialog goes.
#pragma once

#include "edit/dialogrefusal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TCommonStru;
} // namespace osmir

namespace osmir::edit {

class TPostsEditing {
public:
    static constexpr std::string_view kSaveFirst = "请先保存，再新增！";
    // The label of the date of reaching the post level before a level is chosen.
    static constexpr std::string_view kLevelDateLabel = "任职务层次时间";

    // One line of the dialog's list: the internal body, the post name and the post's state.
    struct TListLine {
        std::string unit;
        std::string post;
        std::string state;
    };
    // The radio buttons and check boxes, which are bound to no field.
    struct TPostMarks {
        bool current = true;
        bool exceptional = false;
        bool leadership = false;
    };
    struct TPostLevel {
        std::string caption;
        std::string code;
    };

    // The posts set of a package document; it outlives the editing.
    explicit TPostsEditing(TCommonStru& posts);

    TCommonStru& Posts() const { return posts_; }
    // A row added with AddRow is not saved yet.
    bool NewRowPending() const { return newRowPending_; }

    // One line per row, in row order.
    std::vector<TListLine> ListLines() const;
    // The marks of the current row: removed only when A0278 is "0".
    TPostMarks MarksOfCurrentRow() const;

    // A new post at the end, keyed and of the person, made current; false, with nothing done,
    // while another new post is not saved.
    bool AddRow();
    // The order number a new post gets: it is ordered last.
    std::string NewPostOrder() const;

    // The save's checks in their order on the boxes' texts; `levelDateLabel` is what the label
    // of the date of reaching the post level says now.
    static std::optional<TDialogRefusal> Check(const TBoxText& box,
                                               std::string_view levelDateLabel);
    // The bound boxes read into the current row (text fields only), the marks and the exchange
    // flag set, the row accepted; the new post is no longer pending.
    void SaveRow(const TPostMarks& marks, const TBoxText& box);
    // The current row deleted for good; false, with nothing done, when the current row is the
    // new post not saved yet (the dialog only empties its boxes then).
    bool DeleteRow();

    // The current posts ordered by their order numbers as text (equal ones in row order), each
    // unit named once before its run of posts, after the package's organisation name.
    std::string ComposeDutyText() const;
    // The first current post with a date or a level, replaced by a later current post with a
    // level whose date is earlier. Moves no row.
    TPostLevel CurrentPostLevel() const;

    // When the dialog goes: the post text into A0192 and A0192A, the current post level into
    // A0149 and A0148 of the base record (each shown in its control), and the posts' unsaved
    // changes dropped.
    void Finish(const std::string& dutyText);

    // The label of the date of reaching the level shown in the level box.
    static std::string LevelDateLabel(std::string_view levelText);

private:
    TCommonStru& posts_;
    bool newRowPending_ = false;
};

} // namespace osmir::edit
