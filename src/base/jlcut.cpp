// The resume formatter. The patterns run on the text's column bytes (GBK bytes): "." is one
// byte, ".{4}" two Chinese characters, so a date head comes out 18 columns wide as the form
// prints it.
#include "base/jlcut.h"

#include "base/columnbytes.h"

#include "base/textcodec.h"
#include "base/texthelpers.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <locale>

namespace osmir {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kIndent = "                  "; // 18 blanks
constexpr std::size_t kHeadRangeWidth = 9;                 // "yyyy.mm" or the text after "--"

// A pattern written in UTF-8, compiled for the column bytes of the text. The classic locale
// keeps "\s", "\S" and "\d" to ASCII, whatever locale the program runs in: a byte of a Chinese
// character is neither a blank nor a digit.
std::regex GbkPattern(std::string_view utf8Pattern) {
    std::regex pattern;
    pattern.imbue(std::locale::classic());
    pattern.assign(Utf8ToGbk(utf8Pattern), std::regex::ECMAScript);
    return pattern;
}

using Replacement = std::function<std::string(const std::smatch&)>;

// Every match, left to right and without overlaps, replaced by what `replacement` makes of it.
std::string ReplaceEach(const std::string& text, const std::regex& pattern,
                        const Replacement& replacement) {
    std::string result;
    auto rest = text.cbegin();
    for (std::sregex_iterator match(text.cbegin(), text.cend(), pattern), end; match != end;
         ++match) {
        result.append(match->prefix().first, match->prefix().second);
        result += replacement(*match);
        rest = (*match)[0].second;
    }
    result.append(rest, text.cend());
    return result;
}

std::string TwoDigitMonth(const std::string& month) {
    return month.size() == 1 ? "0" + month : month;
}

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

std::vector<std::string> LinesOf(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    return {lines.begin(), lines.end()};
}

// Every innermost parenthesised group, "(" and ")" with no parenthesis between, replaced by what
// `replacement` makes of it, left to right; false when there was none. (No byte of a longer
// character is "(" or ")".)
bool ReplaceInnermostGroups(std::string& text,
                            const std::function<std::string(const std::string&)>& replacement) {
    std::string result;
    std::size_t done = 0;
    for (std::size_t open = text.find('('); open != std::string::npos;) {
        const std::size_t next = text.find_first_of("()", open + 1);
        if (next == std::string::npos) {
            break;
        }
        if (text[next] == '(') {
            open = next;
            continue;
        }
        result.append(text, done, open - done);
        result += replacement(text.substr(open, next + 1 - open));
        done = next + 1;
        open = text.find('(', done);
    }
    if (done == 0) {
        return false;
    }
    result.append(text, done);
    text = std::move(result);
    return true;
}

const std::string& FullWidthOpening() {
    static const std::string opening = Utf8ToGbk("（");
    return opening;
}

} // namespace

TJLCut::TJLCut()
    : anyParenthesis_(GbkPattern(R"((\(|\)|（|）))")),
      periodStart_(GbkPattern(R"((\d{4}\.\d{2}--(\d{4}\.\d{2}|.{4}\s{2,5}|\s{2,9})))")),
      lineHead_(GbkPattern(R"(^\S.{17})")),
      nestedPeriod_(GbkPattern(R"((\(\d{4}\.\d{2}--\d{4}\.\d{2}[^\)]))")),
      fullRangeAtStart_(GbkPattern(R"(^\d{4}\.\d{2}--\d{4}\.\d{2})")),
      rangeHead_(GbkPattern(R"((\d{4}\.)(\d{1,2})(\.\d{1,2})*\s?(－|—|-{1,2})\s?)"
                            R"((\d{4}\.)(\d{1,2})(\.\d{1,2})*\s{0,2})")),
      openHead_(GbkPattern(R"((\d{4}\.)(\d{1,2})(\.\d{1,2})*-{1,2})"
                           R"((\d{4}\.\d{2}|.{4}\s{2,5}|\s{2,9}))")) {}

bool TJLCut::FormatText(std::string_view text) {
    if (!std::regex_search(text.begin(), text.end(), fullRangeAtStart_)) {
        return false;
    }
    std::string reflowed(text);
    ReflowParagraphs(reflowed);
    const TColumnBytes columns(reflowed);
    working_ = columns.Bytes();
    NormaliseHeads();
    HalfWidthParentheses();
    ProtectParenthesisedText();
    SplitIntoPeriods();
    BreakNestedPeriods();
    RestoreProtectedText();
    RestoreParentheses();
    RemovePeriodSpaces();
    for (std::string& line : lines_) {
        line = columns.ToUtf8(line);
    }
    return true;
}

std::string TJLCut::GetText() const {
    std::string text;
    for (const std::string& line : lines_) {
        text.append(line).append(kLineBreak);
    }
    return text;
}

// Every head becomes "yyyy.mm--" and nine bytes: a second date and two blanks, or a text such
// as "至今" padded with blanks. Day parts are dropped.
void TJLCut::NormaliseHeads() {
    working_ = ReplaceEach(working_, rangeHead_, [](const std::smatch& m) {
        return m.str(1) + TwoDigitMonth(m.str(2)) + "--" + m.str(5) + TwoDigitMonth(m.str(6)) +
               "  ";
    });
    working_ = ReplaceEach(working_, openHead_, [](const std::smatch& m) {
        std::string range = m.str(4);
        range.resize(std::max(range.size(), kHeadRangeWidth), ' ');
        return m.str(1) + TwoDigitMonth(m.str(2)) + "--" + range;
    });
}

void TJLCut::HalfWidthParentheses() {
    parentheses_.clear();
    working_ = ReplaceEach(working_, anyParenthesis_, [this](const std::smatch& m) {
        parentheses_.push_back(m.str());
        const bool opening = m.str() == "(" || m.str() == FullWidthOpening();
        return std::string(opening ? "(" : ")");
    });
    restoreCursor_ = 0;
}

// A period written inside parentheses must not start a line of its own yet: each innermost
// group is replaced by a key, and nested groups become keys inside keys.
void TJLCut::ProtectParenthesisedText() {
    protected_.clear();
    const auto protect = [this](const std::string& group) {
        std::string key = CreateGuidText();
        protected_.emplace_back(key, group);
        return key;
    };
    // Each round protects the groups that the one before left innermost.
    while (ReplaceInnermostGroups(working_, protect)) {
    }
}

void TJLCut::SplitIntoPeriods() {
    working_ = ReplaceEach(working_, periodStart_,
                           [](const std::smatch& m) { return std::string(kLineBreak) + m.str(); });
    lines_ = LinesOf(working_);
    if (!lines_.empty() && lines_.front().empty()) {
        lines_.erase(lines_.begin());
    }
}

// A period inside parentheses goes on a continuation line of its own.
void TJLCut::BreakNestedPeriods() {
    for (ProtectedText& entry : protected_) {
        entry.second =
            ReplaceEach(WithoutBlanks(entry.second), nestedPeriod_, [](const std::smatch& m) {
                return std::string(kLineBreak).append(kIndent) + m.str();
            });
    }
}

void TJLCut::RestoreProtectedText() {
    for (auto entry = protected_.rbegin(); entry != protected_.rend(); ++entry) {
        for (std::string& line : lines_) {
            ReplaceAll(line, entry->first, entry->second);
        }
    }
}

// The parentheses go back as they were written, full-width or not, in text order; the lines are
// split again at the breaks the nested periods brought.
void TJLCut::RestoreParentheses() {
    std::string joined;
    for (const std::string& line : lines_) {
        joined.append(line).append(kLineBreak);
    }
    restoreCursor_ = 0;
    joined = ReplaceEach(joined, anyParenthesis_, [this](const std::smatch& m) {
        return restoreCursor_ < parentheses_.size() ? parentheses_[restoreCursor_++] : m.str();
    });
    lines_ = LinesOf(joined);
}

// A period line keeps its 18-byte head and loses every blank after it; any other line keeps its
// indent and loses the blanks after it.
void TJLCut::RemovePeriodSpaces() {
    for (std::string& line : lines_) {
        std::smatch head;
        if (std::regex_search(line, head, lineHead_)) {
            line = head.str() + WithoutBlanks(line.substr(head.str().size()));
        } else {
            line = RemoveInnerSpaces(line);
        }
    }
}

} // namespace osmir
