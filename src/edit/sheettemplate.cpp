// The template parser: one statement per line, checked completely before anything is built.
// Every refusal names the line; the reasons are worded for the person who edits the file.
#include "edit/sheettemplate.h"

#include "base/textcodec.h"
#include "edit/mergeindex.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <utility>

namespace osmir::edit {

namespace {

using Limits = TSheetTemplateLimits;

// Turns template text into a TSheetTemplate or throws an ESheetTemplateError. The parser walks the
// text line by line, splits each statement into tokens and hands them to a handler chosen by
// keyword, which adds to one shared result. Order matters: the header comes first, then the size
// that later ranges are checked against, and a style must stand before the lines that use it.
// Running totals over the whole text bound how much a template may describe. The first refusal
// throws, so a half-built result does not reach the caller.
std::string MessageOf(const std::string& sourceName, int line, const std::string& reason) {
    if (line <= 0) {
        return sourceName + "：" + reason;
    }
    return sourceName + " 第" + std::to_string(line) + "行：" + reason;
}

// A token: a bare word, a quoted string, or a bare "key=" directly followed by a quoted string.
struct TToken {
    // For text="a b" this holds text= with its equals sign, and the string goes to the text field;
    // for a string standing alone it is empty.
    std::string word;
    bool quoted = false;
    std::string text; // the unescaped string when quoted
};

// A key=value token taken apart.
struct TKeyValue {
    std::string key;
    std::string value;
    // Kept because the value checks depend on it: name=abc is refused for lacking quotes, bold="1"
    // for having them.
    bool quoted = false;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The positive decimal number the whole text is, at most max; none otherwise.
std::optional<int> NumberOf(std::string_view text, int max) {
    // Nine digits give at most 999999999, which fits an int, so from_chars below cannot overflow
    // and its result needs no check. Signs fail the digit test. Zero and leading zeros pass ("007"
    // is 7), so callers that need 1 or more, or a strict spelling, test for that themselves.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    if (number > max) {
        return std::nullopt;
    }
    return number;
}

// Takes exactly # and six hex digits of either case: "#FF8000" becomes 0xFF8000.
std::optional<std::uint32_t> ColorOfText(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    // The end must be checked as well as the error: for "#12G456" from_chars succeeds with 0x12
    // and merely stops at the G.
    if (error != std::errc() || end != text.data() + 7) {
        return std::nullopt;
    }
    return rgb;
}

// Gives one item more than there are bars, so the result is not empty even for empty text: ""
// yields one empty item, and "a||b" yields "a", "" and "b". A bar cannot be escaped inside an
// item.
std::vector<std::string> SplitItems(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        items.emplace_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) {
            return items;
        }
        start = bar + 1;
    }
}

// A flat charge per list item on top of its characters, so that a list of many empty items still
// counts towards the text limit: "a|b|" costs 1 + 1 + 0 + 3 * 32 = 98 bytes.
constexpr std::size_t kListItemSlotBytes = 32;

// The bytes of the strings the keys hold.
std::size_t TextBytes(const TCellKeys& keys) {
    std::size_t bytes = 0;
    for (const auto* text : {&keys.name, &keys.text, &keys.value, &keys.button, &keys.font}) {
        bytes += text->has_value() ? (*text)->size() : 0;
    }
    if (keys.drop) {
        for (const std::string& item : *keys.drop) {
            bytes += item.size() + kListItemSlotBytes;
        }
    }
    return bytes;
}

// Counts the cells along the edge of a range. A1:D3 is 4 wide and 3 high: 2 * 7 - 4 = 10, the four
// corners being subtracted because both a row and a column count them. In a range one cell thick
// every cell is on the edge, and the formula would count too many (8 for a strip of 5).
std::size_t OutlineCells(const TCellRange& range) {
    const std::size_t width =
        static_cast<std::size_t>(range.col2) - static_cast<std::size_t>(range.col1) + 1;
    const std::size_t height =
        static_cast<std::size_t>(range.row2) - static_cast<std::size_t>(range.row1) + 1;
    return width == 1 || height == 1 ? width * height : 2 * (width + height) - 4;
}

// A1 notation: capital letters, then the row without leading zeros.
std::optional<TCellPos> CellRef(std::string_view text) {
    std::size_t letters = 0;
    while (letters < text.size() && text[letters] >= 'A' && text[letters] <= 'Z') {
        ++letters;
    }
    // Column 0 marks failure, as real columns start at 1. "AB12" gives column 28 and row 12; "A",
    // "12", "a1" and "A01" give nothing. The row bound here is merely a wide one, and the caller
    // compares the result with the sheet's size.
    const int col = letters == 0 || letters > 3 ? 0 : ColumnOfLetters(text.substr(0, letters));
    const std::string_view digits = text.substr(letters);
    const std::optional<int> row =
        digits.starts_with('0') ? std::nullopt : NumberOf(digits, 9999999);
    if (col == 0 || !row) {
        return std::nullopt;
    }
    return TCellPos{col, *row};
}

// Good for one run: the counters and tables build up as lines are read, and Run moves the result
// out. The text is held as a view and must outlive the parser; the source name is copied.
class TParser {
public:
    TParser(std::string_view text, std::string_view sourceName)
        : text_(text), sourceName_(sourceName) {}

    TSheetTemplate Run();

private:
    // Does not return, so code after a failed check may rely on the checked condition, such as
    // dereferencing an optional it has just tested.
    [[noreturn]] void Fail(const std::string& reason) const {
        throw ESheetTemplateError(sourceName_, line_, reason);
    }

    std::vector<TToken> Tokens(std::string_view line) const;
    TKeyValue KeyValueOf(const TToken& token) const;
    void Statement(const std::vector<TToken>& tokens);
    void Header(const std::vector<TToken>& tokens);
    void Size(const std::vector<TToken>& tokens);
    void Default(const std::vector<TToken>& tokens);
    void Spans(const std::vector<TToken>& tokens, bool columns, std::vector<TTemplateSpan>& spans,
               bool withPixels);
    void Style(const std::vector<TToken>& tokens);
    void Cell(const std::vector<TToken>& tokens);

    TCellKeys Keys(const std::vector<TToken>& tokens, std::size_t first);
    void Key(const TKeyValue& pair, TCellKeys& keys);
    std::string StringValue(const TKeyValue& pair) const;
    std::uint32_t ColorValue(const TKeyValue& pair);
    int BorderValue(const TKeyValue& pair) const;
    bool FlagValue(const TKeyValue& pair) const;
    std::string StyleName(const TToken& token) const;

    TCellRange RangeRef(std::string_view text) const;
    std::pair<int, int> SpanRef(std::string_view text, bool columns) const;

    std::string_view text_;
    std::string sourceName_;
    // The line being read, from 1; Fail puts it into its message.
    int line_ = 0;
    // Statements met so far, the current one included. Blank lines and comment lines do not count,
    // so the header may follow them.
    int statements_ = 0;
    TSheetTemplate result_;
    // Styles by name, each with the styles it was built on already merged in, so using one takes a
    // single lookup.
    std::map<std::string, TCellKeys> styles_;
    // The distinct colours of the whole template, whether used in default, style or cell lines; a
    // repeated colour counts once.
    std::set<std::uint32_t> colors_;
    // The merged ranges accepted so far, against which each new one is tested for overlap.
    TMergeIndex merges_;
    std::size_t describedCells_ = 0;
    std::size_t cellTextBytes_ = 0;
    std::size_t sizedColsAndRows_ = 0;
};

TSheetTemplate TParser::Run() {
    // Tested before the first line is counted, so this message carries no line number.
    if (text_.size() > Limits::kMaxTextBytes) {
        Fail("模板超过 " + std::to_string(Limits::kMaxTextBytes / (1024 * 1024)) + " MiB");
    }
    std::string_view rest = text_;
    // A UTF-8 byte order mark is skipped; left in, it would become part of the first keyword and
    // the header would not match.
    if (rest.starts_with("\xEF\xBB\xBF")) {
        rest.remove_prefix(3);
    }
    while (!rest.empty()) {
        ++line_;
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A line break at the very end leaves the rest empty and ends the loop, so it does not
        // produce an extra line.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.size() > Limits::kMaxLineBytes) {
            Fail("一行超过 " + std::to_string(Limits::kMaxLineBytes) + " 字节");
        }
        // Checked line by line, comments included, so that the message can name the line at fault.
        if (!IsValidUtf8(line)) {
            Fail("不是有效的 UTF-8 文字");
        }
        // A # starts a comment only as the first non-blank character; further on it belongs to a
        // token, as in back=#FFFFFF. Passing this test also means the line yields at least one
        // token, which Statement relies on when it takes the first.
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] == '#') {
            continue;
        }
        Statement(Tokens(line));
    }
    ++line_;
    if (statements_ == 0) {
        Fail("缺少第一条语句 osmir-sheet 1");
    }
    if (statements_ == 1) {
        Fail("缺少 size 语句");
    }
    return std::move(result_);
}

// Reads a bare word up to a blank or a quote, then the quoted string if one follows directly.
// Escapes are resolved here, so later steps see the final text.
std::vector<TToken> TParser::Tokens(std::string_view line) const {
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        TToken token;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '"') {
            token.word += line[i++];
        }
        if (i < line.size() && line[i] == '"') {
            // Refuses a string glued to a word, such as abc"d". An equals sign alone before the
            // quote passes here and is refused by KeyValueOf for its empty key.
            if (!token.word.empty() && !token.word.ends_with('=')) {
                Fail("引号前应为空格或“键=”：" + token.word);
            }
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size() && !closed) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                } else if (c != '\\') {
                    token.text += c;
                } else if (i == line.size()) {
                    // A backslash as the last character has nothing to escape; leaving with closed
                    // still false reports the string as unfinished.
                    break;
                } else {
                    const char escaped = line[i++];
                    if (escaped == 'n') {
                        token.text += '\n';
                    } else if (escaped == '"' || escaped == '\\') {
                        token.text += escaped;
                    } else {
                        // The character is shown only when it is printable ASCII. A single byte
                        // cut from a multi-byte character would make the message invalid UTF-8.
                        // The two comparisons exclude such bytes whether char is signed or not.
                        const bool printable = escaped > ' ' && escaped < 0x7F;
                        Fail(printable ? std::string("未知的转义 \\") + escaped : "未知的转义");
                    }
                }
            }
            if (!closed) {
                Fail("引号没有结束");
            }
            if (i < line.size() && !IsBlank(line[i])) {
                Fail("引号后应为空格");
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Splits at the first equals sign, so a=b=c is key a with value b=c. An empty value must be
// written with quotes: text="" is accepted, text= is not.
TKeyValue TParser::KeyValueOf(const TToken& token) const {
    const std::size_t equals = token.word.find('=');
    if (equals == std::string::npos || equals == 0) {
        Fail("应为“键=值”：" + token.word);
    }
    TKeyValue pair{token.word.substr(0, equals), token.word.substr(equals + 1), token.quoted};
    if (token.quoted) {
        pair.value = token.text;
    } else if (pair.value.empty()) {
        Fail("键 " + pair.key + " 没有值");
    }
    return pair;
}

// The first two statements are fixed by position, before the keyword is looked at for the rest.
// The size has to be known by then because RangeRef and SpanRef compare against it.
void TParser::Statement(const std::vector<TToken>& tokens) {
    ++statements_;
    const TToken& first = tokens.front();
    if (statements_ == 1) {
        Header(tokens);
        return;
    }
    if (first.quoted) {
        Fail("语句应以关键字开始");
    }
    const std::string& keyword = first.word;
    if (statements_ == 2) {
        if (keyword != "size") {
            Fail("第二条语句应为 size");
        }
        Size(tokens);
    } else if (keyword == "size") {
        Fail("size 只能有一条");
    } else if (keyword == "osmir-sheet") {
        Fail("osmir-sheet 只能是第一条语句");
    } else if (keyword == "default") {
        Default(tokens);
    } else if (keyword == "colwidth") {
        Spans(tokens, true, result_.colWidths, true);
    } else if (keyword == "rowheight") {
        Spans(tokens, false, result_.rowHeights, true);
    } else if (keyword == "hidden") {
        // Hidden rows share the span form but have no pixel argument, so their spans carry 0
        // pixels.
        Spans(tokens, false, result_.hiddenRows, false);
    } else if (keyword == "style") {
        Style(tokens);
    } else if (keyword == "cell") {
        Cell(tokens);
    } else {
        Fail("未知的语句 " + keyword);
    }
}

void TParser::Header(const std::vector<TToken>& tokens) {
    if (tokens.size() != 2 || tokens[0].quoted || tokens[0].word != "osmir-sheet" ||
        tokens[1].quoted) {
        Fail("第一条语句应为 osmir-sheet 1");
    }
    // Compared as text, so "01" is refused as well.
    if (tokens[1].word != "1") {
        Fail("不支持的格式版本 " + tokens[1].word);
    }
}

void TParser::Size(const std::vector<TToken>& tokens) {
    if (tokens.size() != 3 || tokens[1].quoted || tokens[2].quoted) {
        Fail("应为 size <列数> <行数>");
    }
    const std::optional<int> cols = NumberOf(tokens[1].word, Limits::kMaxCols);
    const std::optional<int> rows = NumberOf(tokens[2].word, Limits::kMaxRows);
    // NumberOf already refuses numbers above the limits, but lets 0 through.
    if (!cols || !rows || *cols == 0 || *rows == 0) {
        Fail("size 应为 1 到 " + std::to_string(Limits::kMaxCols) + " 列、1 到 " +
             std::to_string(Limits::kMaxRows) + " 行：" + tokens[1].word + " " + tokens[2].word);
    }
    result_.cols = *cols;
    result_.rows = *rows;
}

void TParser::Default(const std::vector<TToken>& tokens) {
    const TCellKeys keys = Keys(tokens, 1);
    // Tested after named styles are merged in, so a default line whose style carries a text or a
    // button is refused too.
    if (keys.name || keys.text || keys.value || keys.button || keys.drop) {
        Fail("default 只能设置格式和 input，name、text、value、button、drop 属于单个单元格");
    }
    // Several default lines add up key by key, the later one winning where both set the same key.
    result_.defaults.Overlay(keys);
}

// Reads one span of columns or rows and appends it. Spans may overlap or repeat; they are kept in
// the order written.
void TParser::Spans(const std::vector<TToken>& tokens, bool columns,
                    std::vector<TTemplateSpan>& spans, bool withPixels) {
    const std::size_t expected = withPixels ? 3 : 2;
    if (tokens.size() != expected || tokens[1].quoted || (withPixels && tokens[2].quoted)) {
        Fail("应为 " + tokens[0].word + (columns ? " <列或列-列>" : " <行或行-行>") +
             (withPixels ? " <像素>" : ""));
    }
    const auto [first, last] = SpanRef(tokens[1].word, columns);
    int pixels = 0;
    if (withPixels) {
        const std::optional<int> number = NumberOf(tokens[2].word, Limits::kMaxPixels);
        if (!number) {
            Fail("像素数应为 0 到 " + std::to_string(Limits::kMaxPixels) + "：" + tokens[2].word);
        }
        pixels = *number;
        // Counts columns and rows rather than statements: colwidth A-C 50 adds 3. Overlapping
        // spans count each time, and hidden rows do not count.
        sizedColsAndRows_ += static_cast<std::size_t>(last - first) + 1;
        if (sizedColsAndRows_ > Limits::kMaxSizedColsAndRows) {
            Fail("colwidth 与 rowheight 合计超过 " + std::to_string(Limits::kMaxSizedColsAndRows) +
                 " 列和行");
        }
    }
    spans.push_back(TTemplateSpan{first, last, pixels});
}

std::string TParser::StyleName(const TToken& token) const {
    std::string name = token.quoted ? token.text : token.word;
    // A bare word containing an equals sign is taken as a forgotten name, as in style bold=1. A
    // quoted name may contain one.
    if (name.empty() || (!token.quoted && name.find('=') != std::string::npos)) {
        Fail("应为 style <名称> <键=值>...");
    }
    return name;
}

void TParser::Style(const std::vector<TToken>& tokens) {
    if (tokens.size() < 2) {
        Fail("应为 style <名称> <键=值>...");
    }
    const std::string name = StyleName(tokens[1]);
    if (styles_.contains(name)) {
        Fail("样式 " + name + " 已经定义过");
    }
    if (styles_.size() >= Limits::kMaxStyles) {
        Fail("样式超过 " + std::to_string(Limits::kMaxStyles) + " 个");
    }
    // The keys are worked out before the name is entered, so a style can build on earlier styles
    // but not on itself.
    styles_.emplace(name, Keys(tokens, 2));
}

// Checks one cell line and appends it with its keys. Limits are tested after their totals are
// raised; since Fail gives up the whole parse, nothing has to be taken back.
void TParser::Cell(const std::vector<TToken>& tokens) {
    if (tokens.size() < 2 || tokens[1].quoted) {
        Fail("应为 cell <单元格或区域> <键=值>...");
    }
    const TCellRange range = RangeRef(tokens[1].word);
    TCellKeys keys = Keys(tokens, 2);
    // Every range of more than one cell is a merge, so it must be clear of the earlier ones.
    // Single cells skip this test and may name a cell already described.
    if (!range.IsSingleCell()) {
        if (merges_.Overlaps(range)) {
            Fail("合并区域 " + tokens[1].word + " 与已合并的区域重叠");
        }
        merges_.Add(range);
        if (merges_.SpanCount() > Limits::kMaxMergedRows) {
            Fail("合并区域合计超过 " + std::to_string(Limits::kMaxMergedRows) + " 行");
        }
    }
    const bool borders =
        std::any_of(keys.border.begin(), keys.border.end(),
                    [](const std::optional<int>& side) { return side.has_value(); });
    // A line costs 1, plus the cells along the range's edge when any side has a border: A1:D3 with
    // border=1 costs 1 + 10 = 11, without it 1. A border of 0 counts too, since the key is set.
    describedCells_ += 1 + (borders ? OutlineCells(range) : 0);
    if (describedCells_ > Limits::kMaxDescribedCells) {
        Fail("描述的单元格超过 " + std::to_string(Limits::kMaxDescribedCells) + " 个");
    }
    // The keys include what a style brought in, so a style's text is charged again for each cell
    // line using it: 1000 bytes used by 50 lines cost 50000. A short template can therefore not
    // grow into an unbounded amount of cell text.
    cellTextBytes_ += TextBytes(keys);
    if (cellTextBytes_ > Limits::kMaxCellTextBytes) {
        Fail("单元格的文字合计超过 " + std::to_string(Limits::kMaxCellTextBytes / (1024 * 1024)) +
             " MiB");
    }
    result_.cells.push_back(TTemplateCells{range, std::move(keys)});
}

// With a style head that sets bold=1, the line bold=0 style=head still ends with bold 0.
TCellKeys TParser::Keys(const std::vector<TToken>& tokens, std::size_t first) {
    // A named style comes first wherever it stands; the other keys then apply in their order.
    std::vector<TKeyValue> pairs;
    // All tokens are taken apart first, so a malformed pair is reported before an undefined style.
    for (std::size_t i = first; i < tokens.size(); ++i) {
        pairs.push_back(KeyValueOf(tokens[i]));
    }
    TCellKeys keys;
    for (const TKeyValue& pair : pairs) {
        if (pair.key == "style") {
            auto style = styles_.find(pair.value);
            if (style == styles_.end()) {
                Fail("样式 " + pair.value + " 没有定义");
            }
            // When a line names several styles they are laid over each other in order, the last
            // one winning.
            keys.Overlay(style->second);
        }
    }
    for (const TKeyValue& pair : pairs) {
        if (pair.key != "style") {
            Key(pair, keys);
        }
    }
    return keys;
}

// Requiring quotes leaves no doubt about blanks and empty strings. An empty string is still a set
// key, which differs from leaving the key out.
std::string TParser::StringValue(const TKeyValue& pair) const {
    if (!pair.quoted) {
        Fail(pair.key + " 的值应在双引号中");
    }
    return pair.value;
}

// Also records the colour for the limit on distinct colours, which is why this check, unlike its
// neighbours, is not const.
std::uint32_t TParser::ColorValue(const TKeyValue& pair) {
    const std::optional<std::uint32_t> rgb = pair.quoted ? std::nullopt : ColorOfText(pair.value);
    if (!rgb) {
        Fail(pair.key + " 应为 #RRGGBB：" + pair.value);
    }
    colors_.insert(*rgb);
    if (colors_.size() > Limits::kMaxColors) {
        Fail("颜色超过 " + std::to_string(Limits::kMaxColors) + " 种");
    }
    return *rgb;
}

int TParser::BorderValue(const TKeyValue& pair) const {
    // The upper bound works because the border styles run without gaps from kBorderNone, 0, to
    // kBorderThick, 3.
    const std::optional<int> style =
        pair.quoted ? std::nullopt : NumberOf(pair.value, kBorderThick);
    if (!style) {
        Fail(pair.key + " 应为 0、1、2 或 3：" + pair.value);
    }
    return *style;
}

bool TParser::FlagValue(const TKeyValue& pair) const {
    if (pair.quoted || (pair.value != "0" && pair.value != "1")) {
        Fail(pair.key + " 应为 0 或 1：" + pair.value);
    }
    return pair.value == "1";
}

// Stores one pair, overwriting what a style or an earlier key had set. Each branch checks its own
// value, and an unknown key is refused rather than skipped.
void TParser::Key(const TKeyValue& pair, TCellKeys& keys) {
    const std::string& key = pair.key;
    if (key == "name") {
        keys.name = StringValue(pair);
    } else if (key == "text") {
        keys.text = StringValue(pair);
    } else if (key == "value") {
        keys.value = StringValue(pair);
    } else if (key == "button") {
        keys.button = StringValue(pair);
    } else if (key == "font") {
        keys.font = StringValue(pair);
    } else if (key == "drop") {
        // drop="" gives a list holding one empty item, not an empty list.
        std::vector<std::string> items = SplitItems(StringValue(pair));
        if (items.size() > Limits::kMaxDropItems) {
            Fail("下拉列表超过 " + std::to_string(Limits::kMaxDropItems) + " 项");
        }
        keys.drop = std::move(items);
    } else if (key == "input") {
        if (pair.quoted || (pair.value != "3" && pair.value != "5")) {
            Fail("input 应为 3 或 5：" + pair.value);
        }
        keys.input = pair.value == "3" ? kInputEditable : kInputLocked;
    } else if (key == "size") {
        const std::optional<int> size =
            pair.quoted ? std::nullopt : NumberOf(pair.value, Limits::kMaxFontSize);
        if (!size || *size == 0) {
            Fail("size 应为 1 到 " + std::to_string(Limits::kMaxFontSize) + " 的字号：" +
                 pair.value);
        }
        keys.size = *size;
    } else if (key == "bold") {
        keys.bold = FlagValue(pair);
    } else if (key == "wrap") {
        keys.wrap = FlagValue(pair);
    } else if (key == "align") {
        static const std::map<std::string, THorzAlign, std::less<>> kAligns{
            {"left", THorzAlign::Left},
            {"center", THorzAlign::Center},
            {"right", THorzAlign::Right}};
        // A quoted word is treated as not found, so align="left" gets the same message as a
        // misspelt one.
        auto align = pair.quoted ? kAligns.end() : kAligns.find(pair.value);
        if (align == kAligns.end()) {
            Fail("align 应为 left、center 或 right：" + pair.value);
        }
        keys.align = align->second;
    } else if (key == "valign") {
        static const std::map<std::string, TVertAlign, std::less<>> kAligns{
            {"top", TVertAlign::Top},
            {"middle", TVertAlign::Middle},
            {"bottom", TVertAlign::Bottom}};
        auto valign = pair.quoted ? kAligns.end() : kAligns.find(pair.value);
        if (valign == kAligns.end()) {
            Fail("valign 应为 top、middle 或 bottom：" + pair.value);
        }
        keys.valign = valign->second;
    } else if (key == "back") {
        keys.back = ColorValue(pair);
    } else if (key == "bordercolor") {
        keys.borderColor = ColorValue(pair);
    } else if (key == "border") {
        const int style = BorderValue(pair);
        // Sets all four sides, so order matters: border=1 left=3 leaves a thick left side and
        // three thin ones, while left=3 border=1 makes all four thin.
        keys.border.fill(style);
    } else if (key == "left" || key == "top" || key == "right" || key == "bottom") {
        const TBorderSide side = key == "left"    ? TBorderSide::Left
                                 : key == "top"   ? TBorderSide::Top
                                 : key == "right" ? TBorderSide::Right
                                                  : TBorderSide::Bottom;
        // The side's number is its place in the array, so bottom goes to index 3; the values of
        // TBorderSide must keep matching that layout.
        keys.border.at(static_cast<std::size_t>(side)) = BorderValue(pair);
    } else {
        Fail("未知的键 " + key);
    }
}

// Accepts a single cell or two corners: "B2" gives (2, 2) to (2, 2), and "A1:D3" gives (1, 1) to
// (4, 3).
TCellRange TParser::RangeRef(std::string_view text) const {
    const std::size_t colon = text.find(':');
    const std::optional<TCellPos> first = CellRef(text.substr(0, colon));
    const std::optional<TCellPos> last =
        colon == std::string_view::npos ? first : CellRef(text.substr(colon + 1));
    if (!first || !last) {
        Fail("不是单元格或区域：" + std::string(text));
    }
    // Corners in the wrong order are refused here, not swapped as TSheet::MergeCells allows.
    if (last->col < first->col || last->row < first->row) {
        Fail("区域应从左上角写到右下角：" + std::string(text));
    }
    // Checking the last corner is enough, since the first is known not to exceed it.
    if (last->col > result_.cols || last->row > result_.rows) {
        Fail(std::string(text) + " 超出 size " + std::to_string(result_.cols) + " " +
             std::to_string(result_.rows));
    }
    return TCellRange{first->col, first->row, last->col, last->row};
}

// Reads one column or row, or two joined by a dash: "A-C" gives 1 and 3, "5" gives 5 twice. The
// split is at the first dash, so "1-2-3" fails because "2-3" is not a number.
std::pair<int, int> TParser::SpanRef(std::string_view text, bool columns) const {
    const std::size_t dash = text.find('-');
    // Returns 0 for whatever is not a column or row, which is free to mean failure because both
    // count from 1.
    const auto one = [&](std::string_view part) {
        if (columns) {
            const bool letters =
                !part.empty() && part.size() <= 3 &&
                std::all_of(part.begin(), part.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            return letters ? ColumnOfLetters(part) : 0;
        }
        return part.starts_with('0') ? 0 : NumberOf(part, 9999999).value_or(0);
    };
    const int first = one(text.substr(0, dash));
    const int last = dash == std::string_view::npos ? first : one(text.substr(dash + 1));
    if (first == 0 || last == 0) {
        Fail(std::string(columns ? "不是列或列的范围：" : "不是行或行的范围：") +
             std::string(text));
    }
    if (last < first) {
        Fail("范围应从小写到大：" + std::string(text));
    }
    if (last > (columns ? result_.cols : result_.rows)) {
        Fail(std::string(text) + " 超出 size " + std::to_string(result_.cols) + " " +
             std::to_string(result_.rows));
    }
    return {first, last};
}

} // namespace

// The base class is initialised before the members, so MessageOf reads the name before it is moved
// away.
ESheetTemplateError::ESheetTemplateError(std::string sourceName, int line,
                                         const std::string& reason)
    : EOsmirError(MessageOf(sourceName, line, reason)), sourceName_(std::move(sourceName)),
      line_(line) {}

// Keys set in other win and keys it leaves out stay as they are. What counts is being set, not the
// value: bold=0 overrides bold=1, and an empty text replaces a longer one.
void TCellKeys::Overlay(const TCellKeys& other) {
    const auto take = [](auto& mine, const auto& theirs) {
        if (theirs) {
            mine = theirs;
        }
    };
    take(name, other.name);
    take(text, other.text);
    take(value, other.value);
    take(input, other.input);
    take(button, other.button);
    take(drop, other.drop);
    take(font, other.font);
    take(size, other.size);
    take(bold, other.bold);
    take(align, other.align);
    take(valign, other.valign);
    take(wrap, other.wrap);
    take(back, other.back);
    // Sides are taken one by one, so a style that sets the left side alone keeps the other three.
    for (std::size_t side = 0; side < border.size(); ++side) {
        take(border.at(side), other.border.at(side));
    }
    take(borderColor, other.borderColor);
}

// Uses a new parser for each call, so styles and totals do not carry over from one template to the
// next.
TSheetTemplate ParseSheetTemplate(std::string_view text, std::string_view sourceName) {
    return TParser(text, sourceName).Run();
}

// Counts in base 26 with digits 1 to 26 and no zero: "Z" is 26, "AB" is 1 * 26 + 2 = 28. Lower
// case or other characters give 0. Four letters reach at most 475254, so the sum cannot overflow.
int ColumnOfLetters(std::string_view letters) {
    if (letters.empty() || letters.size() > 4) {
        return 0;
    }
    int col = 0;
    for (const char c : letters) {
        if (c < 'A' || c > 'Z') {
            return 0;
        }
        col = col * 26 + (c - 'A' + 1);
    }
    return col;
}

// The reverse of ColumnOfLetters, working from the last letter forward. One is taken off at each
// step because there is no zero digit: for 28, 27 % 26 = 1 gives B, then 27 / 26 = 1 gives A, so
// "AB". Zero and negative columns give an empty string.
std::string LettersOfColumn(int col) {
    std::string letters;
    while (col > 0) {
        const int digit = (col - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        col = (col - 1) / 26;
    }
    return letters;
}

} // namespace osmir::edit
