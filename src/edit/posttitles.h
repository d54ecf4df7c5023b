// The two texts of a person's record that name every post the person holds: A0192 with the
// organisations' short names, A0192A with their full names, earlier posts in parentheses; and
// the person's principal post flag A0295. The registration form composes them after every save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TdtmSQL;
}

namespace osmir::edit {

struct TPostTitles {
    std::string shortTitle; // A0192
    std::string fullTitle;  // A0192A
    bool operator==(const TPostTitles&) const = default;
};

// The registration form's cells of the two titles, which the update fills only where they are
// empty, so that a title the user typed is kept.
class TPostTitleCells {
public:
    virtual ~TPostTitleCells() = default;
    // True when the cell of the field ("A0192" or "A0192A") shows some text.
    virtual bool ShowsText(std::string_view field) const = 0;
    virtual void ShowText(std::string_view field, const std::string& text) = 0;
};

// The titles composed from the person's posts marked for the titles (A0281 = "1") and the
// organisation tree; nothing when no such post lies below a legal-entity unit or in "XXX".
// Current posts come first, in their sort order; earlier ones follow as "（原…）". Consecutive
// posts in one unit share the names of the organisations they have in common.
std::optional<TPostTitles> ComposePostTitles(TdtmSQL& dataModule, std::string_view personId);

// What a save stored of the titles: those composed, and the fields whose empty cells are to
// show them once the save is committed.
struct TStoredPostTitles {
    std::optional<TPostTitles> titles;
    std::vector<std::string> filledFields; // "A0192", "A0192A"
    // Shows each stored title in its cell.
    void ShowIn(TPostTitleCells& cells) const;
};

// Composes the titles from the rows as stored, stores each in the person's base record where
// its cell is empty, so that a title the user typed is kept, then flags the principal post:
// among the current posts with a post level, the one of the lowest level, then of the
// organisation sorting first, then reached earliest. Other posts keep their flags. Statements
// of the caller's transaction; the cells are not touched.
TStoredPostTitles StorePostTitles(TdtmSQL& dataModule, std::string_view personId,
                                  const TPostTitleCells& cells);

// The same in one transaction of its own, then the stored titles shown in their cells; a
// failure stores and shows nothing. The form repaints when this returns. Returns what was
// composed.
std::optional<TPostTitles> UpdatePostTitles(TdtmSQL& dataModule, std::string_view personId,
                                            TPostTitleCells& cells);

} // namespace osmir::edit
