// The rewards and punishments entry apart from its widgets: the list's lines, which line is
// selected, the codes picked for the entry being composed, the checks of a save, what saving
// and deleting do to the set's rows, and the sentences of the description. Line i of the list is
// row i of the set.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TCommonStru;
} // namespace osmir

namespace osmir::edit {

// The list's columns: the reward's caption, its name, the approving authority's level, the post
// level at the time, the authority's nature, the authority, the approval and revocation dates.
inline constexpr std::array<std::string_view, 8> kRewardColumns = {
    "奖惩代码",     "奖惩名称", "批准机关级别", "受奖惩时职务",
    "批准机关性质", "批准机关", "批准时间",     "撤销时间"};
using TRewardLine = std::array<std::string, kRewardColumns.size()>;

// The entry boxes' texts, in the order of the list's columns.
struct TRewardBoxes {
    std::string item;      // rzdm, the reward's caption
    std::string name;      // rzmc
    std::string level;     // rzjb
    std::string postLevel; // rzcc
    std::string nature;    // rzxz
    std::string authority; // rzjg
    std::string approved;  // rzks
    std::string revoked;   // rzcx
};

// The coded facts of an entry, picked from their code tables.
enum class RewardCode { Item, Level, PostLevel, Nature };
inline constexpr std::array<std::string_view, 4> kRewardCodeFields = {"A14Z304B", "A14Z314",
                                                                      "A14Z315", "A14Z328"};

enum class RewardBox { Item, Name, Approved, Revoked };

struct TRewardRefusal {
    std::string_view message;
    RewardBox box;
    bool selectsText;
};

// One sentence of the description: "2008年8月8日经某局批准，记三等功。" for a reward (its code
// starts with "01"), "...批准，受警告处分。" otherwise; a revocation date adds "，于...撤销。" in
// place of the full stop, for every code when `anyCodeRevoked`, else for punishments ("02").
std::string RewardSentence(std::string_view code, std::string_view name, std::string_view approved,
                           std::string_view authority, std::string_view revoked,
                           bool anyCodeRevoked);
// The description with one more sentence: the last character of the text so far becomes "；".
std::string AppendRewardSentence(std::string_view text, std::string_view sentence);

// The text a digits-only box takes from a key: digits, Backspace, or a key that carries no
// character (moving the cursor).
bool IsDigitEntryKey(std::string_view keyText);

class TRewardEntries {
public:
    // One line per row of the set, in row order. The set must outlive the entries.
    TRewardEntries(TCommonStru& rewards, std::string personId);

    const std::vector<TRewardLine>& Lines() const { return lines_; }
    std::optional<int> Selected() const { return selected_; }

    // A click on the list: the line (none: the selected one is lost) becomes the selection, the
    // first line when there are lines but none is given; its row becomes current and its codes
    // the picked ones. The boxes to show, none when the list is empty.
    std::optional<TRewardBoxes> Click(std::optional<int> line);
    // "增加": no line selected, no code picked.
    void Add();

    const std::string& Code(RewardCode which) const;
    // A pick sets the code; a cancelled pick (none) empties it. Either marks the entry modified.
    void Pick(RewardCode which, const std::optional<std::string>& code);
    bool Modified() const { return modified_; }
    void SetModified() { modified_ = true; }

    // The first failing check of the boxes; none when the save may go on.
    static std::optional<TRewardRefusal> Check(const TRewardBoxes& boxes);
    // Writes the boxes and the picked codes into the selected line and its row, or into a new
    // line and row of the person; the row is accepted. Then, when no line is selected, the last
    // one is. What fails meanwhile is given up silently: the list and the set may then differ.
    // The boxes to show afterwards (of the line then selected), none when nothing is.
    std::optional<TRewardBoxes> Save(const TRewardBoxes& boxes);
    // Deletes the selected line and its row for good and selects the last line. False, with
    // nothing deleted, when no line is selected. The boxes of the line then selected.
    bool Delete(std::optional<TRewardBoxes>& shown);

    // The description with the sentence of the line appended.
    std::string AppendSentence(std::string_view description, int line) const;
    // The description made of the sentences of every line, in list order.
    std::string DescribeAll() const;

    // Closing asks first: an entry was changed and not saved, or a bound field of the row was.
    bool AsksBeforeClosing() const;

private:
    TRewardBoxes BoxesOf(int line) const;
    void WriteRow(const TRewardBoxes& boxes);

    TCommonStru& rewards_;
    std::string personId_;
    std::vector<TRewardLine> lines_;
    std::optional<int> selected_;
    std::array<std::string, kRewardCodeFields.size()> codes_;
    bool modified_ = false;
};

} // namespace osmir::edit
