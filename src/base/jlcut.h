// The resume formatter: normalises a resume text made of periods ("1990.09--1995.07 某校学习")
// into the registration form's layout, one period a line with an 18-column date head and
// continuation lines indented by 18 columns.
#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir {

class TJLCut {
public:
    TJLCut();

    // Lays out `text` (UTF-8) into lines. False, with nothing else done, when the text does not
    // begin with a full date range "yyyy.mm--yyyy.mm"; true otherwise.
    //
    // The patterns run on the text's column bytes (TColumnBytes), so that widths count the
    // columns of the printed form: a Chinese character is two bytes, an ASCII one one byte.
    // Throws ETextConversionError for text that is not UTF-8.
    bool FormatText(std::string_view text);

    // The lines of the last successful FormatText, in UTF-8.
    const std::vector<std::string>& Lines() const { return lines_; }
    // The same lines, each followed by CR LF.
    std::string GetText() const;

private:
    using ProtectedText = std::pair<std::string, std::string>; // key, text

    void NormaliseHeads();
    void HalfWidthParentheses();
    void ProtectParenthesisedText();
    void SplitIntoPeriods();
    void BreakNestedPeriods();
    void RestoreProtectedText();
    void RestoreParentheses();
    void RemovePeriodSpaces();

    // All of these hold column bytes while FormatText runs.
    std::string working_;
    std::vector<std::string> lines_;
    std::vector<std::string> parentheses_;
    std::vector<ProtectedText> protected_;
    std::size_t restoreCursor_ = 0;

    // The engine recurses once per byte that a repetition takes, so no pattern repeats over free
    // text without bound: a long text would exhaust the stack. The innermost parenthesised groups
    // are found by a scan, and the rest of a line behind its head is taken as it is.
    const std::regex anyParenthesis_;   // P1
    const std::regex periodStart_;      // P2
    const std::regex lineHead_;         // P4, the 18-byte head of a line that has one
    const std::regex nestedPeriod_;     // P5
    const std::regex fullRangeAtStart_; // the start check
    const std::regex rangeHead_;        // step 2, a range with two dates
    const std::regex openHead_;         // step 2, a range with one date and a text or blanks
};

} // namespace osmir
