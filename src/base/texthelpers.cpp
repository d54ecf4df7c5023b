// Small text functions shared by the program and the page library.
#include "base/texthelpers.h"

#include "base/stringhelper.h"
#include "base/textcodec.h"

#include <algorithm>
#include <stdexcept>

namespace osmir {

namespace {

constexpr std::string_view kParagraphBreak = "\r\n\r\n";
constexpr std::string_view kContinuationIndent = "                  "; // 18 blanks

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The text cut at every paragraph break, scanning left to right, with the tabs and line
// breaks left inside each piece removed.
std::vector<std::string> SplitParagraphs(std::string_view text) {
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(kParagraphBreak, start);
        std::string piece(text.substr(start, end == std::string_view::npos ? end : end - start));
        std::erase_if(piece, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
        paragraphs.push_back(std::move(piece));
        if (end == std::string_view::npos) {
            return paragraphs;
        }
        start = end + kParagraphBreak.size();
    }
}

} // namespace

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string::npos;
         found = text.find(from, start)) {
        result.append(text, start, found - start).append(to);
        start = found + from.size();
    }
    if (start == 0) {
        return;
    }
    result.append(text, start);
    text = std::move(result);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string AfterLastBar(std::string_view text) {
    const std::size_t bar = text.rfind('|');
    return std::string(bar == std::string_view::npos ? text : text.substr(bar + 1));
}

void FindAll(std::string_view pattern, std::string_view text, std::vector<std::string>& positions) {
    if (pattern.empty()) {
        throw std::invalid_argument("FindAll needs a pattern");
    }
    positions.clear();
    std::size_t gbkPosition = 1; // of text[scanned]
    std::size_t scanned = 0;
    for (std::size_t found = text.find(pattern); found != std::string_view::npos;
         found = text.find(pattern, scanned)) {
        gbkPosition += GbkByteLength(text.substr(scanned, found - scanned));
        positions.push_back(std::to_string(gbkPosition));
        gbkPosition += GbkByteLength(pattern);
        scanned = found + pattern.size();
    }
}

std::string CreateGuidText() {
    return "{" + TStringHelper::NewId() + "}";
}

std::string RemoveInnerSpaces(std::string_view text) {
    const std::size_t first = std::min(text.find_first_not_of(' '), text.size());
    std::string result(text.substr(0, first));
    std::copy_if(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                 std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The paragraphs are cut at the breaks directly rather than through a "$$" marker put into the
// text: a "$" the user typed then stays a "$". An empty paragraph (two breaks in a row, or a
// break at the end) gets no indent, since a line of blanks alone is read back as an empty line
// and the layout would not survive being applied twice.
void ReflowParagraphs(std::string& text) {
    ReplaceAll(text, "\xE2\x80\x94", "--"); // U+2014, the GBK dash
    ReplaceAll(text, "\xE3\x80\x80", "  "); // U+3000, the full-width blank
    std::string lines;
    for (const std::string_view line : SplitLines(text)) {
        if (!IsBlankLine(line)) {
            lines += line;
        }
        lines += "\r\n";
    }
    const std::vector<std::string> paragraphs = SplitParagraphs(lines);
    const bool indented =
        std::any_of(paragraphs.begin() + 1, paragraphs.end(),
                    [](const std::string& p) { return p.starts_with(kContinuationIndent); });
    text = paragraphs.front();
    for (auto p = paragraphs.begin() + 1; p != paragraphs.end(); ++p) {
        text += kParagraphBreak;
        if (!indented && !p->empty()) {
            text += kContinuationIndent;
        }
        text += *p;
    }
}

} // namespace osmir
