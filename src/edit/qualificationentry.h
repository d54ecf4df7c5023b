// The professional qualifications entry apart from its widgets: the lines of the list, the row
// being added and not yet saved, the checks of a save, what adding, saving and deleting do to
// the set's rows, and the latest qualification that becomes the base record's title. The boxes
// are the set's bound controls: the set reads and writes them itself.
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

// The columns of a line: the qualification's caption, its name in characters, the date
// obtained, how it was obtained (its caption) and the committee or examination.
inline constexpr std::array<std::string_view, 5> kQualificationColumns = {
    "专业技术资格", "专业技术资格（汉字）", "获得资格日期", "获得资格途径", "评委会或考试名称"};
using TQualificationLine = std::array<std::string, kQualificationColumns.size()>;

// The name of the qualification obtained last: the first row with a name, replaced by every
// later row obtained later (dates compared as text). Leaves the set at its first row.
std::string LatestQualification(TCommonStru& qualifications);

// The control a refusal focuses, and its message.
struct TQualificationRefusal {
    std::string_view message;
    std::string_view control;
};

class TQualificationEntry {
public:
    // The set and the person must outlive the entry.
    TQualificationEntry(TCommonStru& qualifications, std::string personId);

    // One line per row, in row order. A set without rows gets a new row first (Add), so that
    // the list has one empty line to enter the first qualification in. Ends at the first row.
    std::vector<TQualificationLine> LoadList();

    // Whether a new row waits to be saved; the boxes then show it, emptied.
    bool NewRowPending() const { return newRowPending_; }
    // A click on a line makes its row the current one.
    void SelectLine(int line);

    enum class AddResult {
        Refused,          // a new row is pending already: "请先保存，再新增！"
        Added,            // the new row is the only one: its line is the list's one line
        AddedWithNewLine, // the list gets an empty line for it, selected
    };
    // Appends a row of the person with a new key and makes it pending.
    AddResult Add();

    // The first failing check of the boxes' texts; none when the save may go on.
    static std::optional<TQualificationRefusal> Check(std::string_view qualification,
                                                      std::string_view obtained);
    // Reads the bound boxes into the current row and accepts it; the index of the saved row.
    int Save();

    enum class DeleteResult {
        BoxesEmptied, // a pending row: only its boxes are emptied
        RowDeleted,   // the current row is gone for good
    };
    DeleteResult Delete();

    // Closing asks first when a bound field of the current row differs from its accepted value.
    bool ChangedSinceSaved() const;

private:
    TCommonStru& qualifications_;
    std::string personId_;
    bool newRowPending_ = false;
};

} // namespace osmir::edit
