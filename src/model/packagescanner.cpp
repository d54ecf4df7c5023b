// Splitting a package's text into its skeleton and the person rows.
#include "model/packagescanner.h"

#include "model/infoseterror.h"
#include "model/packagenames.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "model/xmllookup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

namespace osmir {

using package::kDataSection;
using package::kDataTable;

namespace {

constexpr std::string_view kCommentStart = "<!--";
constexpr std::string_view kCDataStart = "<![CDATA[";

bool IsNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

std::string_view ElementName(std::string_view tag, std::size_t from) {
    std::size_t end = from;
    while (end < tag.size() && !IsNameEnd(tag[end])) {
        ++end;
    }
    return tag.substr(from, end - from);
}

// The slash has to stand directly before the closing bracket, so one at the end of a quoted value
// does not count: there the quote comes between them.
bool SelfClosing(std::string_view tag) {
    return tag.size() >= 2 && tag[tag.size() - 2] == '/';
}

// The id of a table's start tag, read by the parser that reads the whole document, so that
// its escapes mean what they mean there.
std::string TableId(const std::string& tag, std::string_view name) {
    // A lone start tag would not parse, so the copy gets a matching end tag and becomes a whole
    // element; a self-closing tag is one already.
    std::string element = tag;
    if (!SelfClosing(tag)) {
        element += "</" + std::string(name) + ">";
    }
    pugi::xml_document parsed;
    const pugi::xml_parse_result result = parsed.load_buffer(
        element.data(), element.size(), TPsnStru::kParseOptions, pugi::encoding_utf8);
    if (!result) {
        throw EInfoSetError(std::string("XML error: ") + result.description() +
                            " in a data table's start tag");
    }
    return xml::AttributeText(parsed.first_child(), "id");
}

// Compares only as many characters as both have, so a token still being read counts as a possible
// start: three characters read are held against the first three of the start.
bool CouldStartWith(std::string_view token, std::string_view start) {
    const std::size_t n = std::min(token.size(), start.size());
    return token.substr(0, n) == start.substr(0, n);
}

} // namespace

// The skeleton is only appended to and never read back, so the caller may empty the string between
// writes, but it must outlive the scanner.
TPackageScanner::TPackageScanner(std::string& skeleton, TRowSink rows)
    : skeleton_(skeleton), rows_(std::move(rows)) {}

// A state machine whose state outlives the call, so a piece may end anywhere, even within a tag or
// a quoted value. Text outside markup is handed on at once; markup gathers in token_ until Decide
// knows its kind and Ended sees its last character, and Dispatch then routes it whole.
void TPackageScanner::Write(std::string_view piece) {
    std::size_t at = 0;
    while (at < piece.size()) {
        if (markup_ == Markup::None) {
            const std::size_t open = piece.find('<', at);
            Text(piece.substr(at, open == std::string_view::npos ? piece.size() - at : open - at));
            if (open == std::string_view::npos) {
                return;
            }
            token_.assign(1, '<');
            markup_ = Markup::Undecided;
            at = open + 1;
            continue;
        }
        // Tags are read in runs up to the next character that can change their state.
        if (markup_ == Markup::StartTag && quote_ != 0) {
            // Within a quoted value only the closing quote matters, so all before it is copied in
            // one run. The quote itself is left to the code below, where Ended clears quote_; if
            // this piece has none, the next piece carries on.
            const std::size_t close = piece.find(quote_, at);
            const std::size_t end = close == std::string_view::npos ? piece.size() : close;
            token_.append(piece.substr(at, end - at));
            at = end;
            if (close == std::string_view::npos) {
                return;
            }
        }
        const char c = piece[at++];
        token_ += c;
        if (markup_ == Markup::Undecided) {
            Decide();
        }
        if (markup_ != Markup::Undecided && Ended(c)) {
            Dispatch();
            markup_ = Markup::None;
            quote_ = 0;
            brackets_ = 0;
            token_.clear();
        }
    }
}

// The second character settles tags and instructions. After an exclamation mark the token stays
// undecided while it can still become a comment start (four characters) or a CDATA start (nine).
void TPackageScanner::Decide() {
    if (token_.size() < 2) {
        return;
    }
    const char second = token_[1];
    if (second == '/') {
        markup_ = Markup::EndTag;
    } else if (second == '?') {
        markup_ = Markup::Instruction;
    } else if (second != '!') {
        markup_ = Markup::StartTag;
    } else if (token_ == kCommentStart) {
        markup_ = Markup::Comment;
    } else if (token_ == kCDataStart) {
        markup_ = Markup::CData;
    } else if (!CouldStartWith(token_, kCommentStart) && !CouldStartWith(token_, kCDataStart)) {
        markup_ = Markup::Declaration;
        // Brackets read while the token could still become a CDATA start did not pass through
        // Ended, so they are counted here.
        brackets_ = static_cast<int>(std::count(token_.begin(), token_.end(), '['));
    }
}

// Besides testing for the end, this keeps quote_ and brackets_ up to date, so it must see each
// character that can change them. A closing bracket inside a quoted value does not end a tag.
bool TPackageScanner::Ended(char c) {
    const auto endsWith = [this](std::string_view end, std::size_t minimum) {
        return token_.size() >= minimum && token_.ends_with(end);
    };
    switch (markup_) {
    case Markup::StartTag:
    case Markup::EndTag:
        if (quote_ != 0) {
            if (c == quote_) {
                quote_ = 0;
            }
            return false;
        }
        if (c == '"' || c == '\'') {
            quote_ = c;
            return false;
        }
        return c == '>';
    case Markup::Comment:
        // The minimum keeps the dashes of the start from serving as the end as well: a whole
        // comment has at least 4 + 3 = 7 characters.
        return endsWith("-->", kCommentStart.size() + 3);
    case Markup::CData:
        return endsWith("]]>", kCDataStart.size() + 3);
    case Markup::Instruction:
        return endsWith("?>", 4);
    case Markup::Declaration:
        if (c == '[') {
            ++brackets_;
        } else if (c == ']') {
            --brackets_;
        }
        // A declaration nested in square brackets closes while brackets_ is still 1, so it does
        // not end the outer one.
        return c == '>' && brackets_ <= 0;
    case Markup::None:
    case Markup::Undecided:
        break;
    }
    return false;
}

// The row is asked first because an open row always lies inside an open table, and its text must
// not reach the sink in parts.
void TPackageScanner::Pass(std::string_view text) {
    if (rowDepth_ > 0) {
        row_.append(text);
    } else if (tableDepth_ > 0 && !tableInSkeleton_) {
        rows_(tableId_, tableFirst_, text, false);
    } else {
        skeleton_.append(text);
    }
}

void TPackageScanner::Text(std::string_view text) {
    if (!text.empty()) {
        Pass(text);
    }
}

void TPackageScanner::Dispatch() {
    if (markup_ == Markup::StartTag) {
        StartTag();
    } else if (markup_ == Markup::EndTag) {
        EndTag();
    } else {
        Pass(token_);
    }
}

void TPackageScanner::StartTag() {
    const std::string_view name = ElementName(token_, 1);
    const bool selfClosing = SelfClosing(token_);
    if (rowDepth_ > 0) {
        row_ += token_;
        depth_ += selfClosing ? 0 : 1;
        return;
    }
    if (tableDepth_ > 0 && !tableInSkeleton_) {
        // A child of a data table that stays out of the skeleton, read whole.
        row_ = token_;
        // A self-closing child is complete already, so depth_ and rowDepth_ stay as they are.
        if (selfClosing) {
            EndRow();
        } else {
            ++depth_;
            rowDepth_ = depth_;
        }
        return;
    }
    skeleton_ += token_;
    const bool table = dataDepth_ > 0 && tableDepth_ == 0 && xml::SameName(name, kDataTable);
    if (table) {
        tableId_ = TableId(token_, name);
        // The insert tells whether the folded id is new. An empty table is entered too, so a later
        // one with the same id is not the first.
        tableFirst_ = tablesSeen_.insert(xml::FoldedName(tableId_)).second;
        tableInSkeleton_ = xml::SameName(tableId_, kOrgSet);
    }
    // The data section is the root's first child of that name, even when it is empty.
    const bool data = depth_ == 1 && !dataSeen_ && xml::SameName(name, kDataSection);
    dataSeen_ = dataSeen_ || data;
    if (selfClosing) {
        return;
    }
    ++depth_;
    if (table) {
        tableDepth_ = depth_;
    } else if (data) {
        dataDepth_ = depth_;
    }
}

// End tags are matched by depth alone. A wrong name goes out with the text and fails where that
// text is parsed.
void TPackageScanner::EndTag() {
    if (rowDepth_ > 0) {
        row_ += token_;
        // With the root at depth 1, the data section at 2 and the table at 3, a row opens at 4. An
        // element inside it goes to 5 and back to 4, which is not below 4; the row's own end tag
        // gives 3 and hands the row over.
        if (--depth_ < rowDepth_) {
            EndRow();
        }
        return;
    }
    if (tableDepth_ > 0 && depth_ == tableDepth_) {
        tableDepth_ = 0;
    } else if (tableDepth_ > 0 && !tableInSkeleton_) {
        throw EInfoSetError("XML error: an end tag without its start tag in data table " +
                            tableId_);
    } else if (depth_ == dataDepth_) {
        dataDepth_ = 0;
    }
    skeleton_ += token_;
    --depth_;
}

// The sink gets a view of row_, which is cleared right after the call, so a sink that needs the
// text later must copy it.
void TPackageScanner::EndRow() {
    rowDepth_ = 0;
    rows_(tableId_, tableFirst_, row_, true);
    row_.clear();
}

// An element left open in the skeleton, such as a table without its end tag, is not reported here;
// it shows when the skeleton is parsed.
void TPackageScanner::Finish() const {
    if (markup_ != Markup::None || rowDepth_ > 0) {
        throw EInfoSetError("XML error: the text ends inside an element");
    }
}

} // namespace osmir
