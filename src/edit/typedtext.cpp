// The cleaning of typed cell texts.
#include "edit/typedtext.h"

#include "base/textcodec.h"
#include "base/xmlchars.h"

#include <array>
#include <string_view>

namespace osmir::edit {

namespace {

constexpr std::string_view kNameCell = "A0101";
constexpr std::string_view kIdCardCell = "A0184";
constexpr std::string_view kPostcodeCell = "A3714";
// Education length in years: one digit.
constexpr std::string_view kStudyYearsKey = "A0881";
// Birth, joining the party, start of work, entry into the unit, retirement.
constexpr std::array<std::string_view, 5> kDateCells = {"A0107", "A0144", "A0134", "A2904",
                                                        "A3104"};

constexpr std::size_t kIdCardChars = 18;
constexpr std::size_t kDateChars = 8;
constexpr std::size_t kPostcodeChars = 6;
constexpr std::size_t kStudyYearsChars = 1;

constexpr std::string_view kMiddleDot = "·";

struct TNameReplacement {
    std::string_view from;
    std::string_view to;
};

// Entries are tried in order at each position and the first match wins; a multi-byte mark such as
// "。" is matched as its whole UTF-8 sequence. An empty target drops the mark: "张 三." becomes
// "张三·".
constexpr std::array<TNameReplacement, 9> kNameReplacements = {{
    {".", kMiddleDot},
    {"。", kMiddleDot},
    {"\r", ""},
    {"\n", ""},
    {" ", ""},
    {",", ""},
    {"、", ""},
    {":", ""},
    {";", ""},
}};

} // namespace

// position is a byte offset that NextCodePoint moves on by one code point a turn, so the cut falls
// between characters: two characters of "李明华" end at byte 6. A count of zero gives an empty
// string.
std::string FirstChars(std::string_view text, std::size_t count) {
    std::size_t position = 0;
    for (std::size_t taken = 0; taken < count && position < text.size(); ++taken) {
        NextCodePoint(text, position);
    }
    return std::string(text.substr(0, position));
}

std::string CleanPersonName(std::string_view name) {
    std::string cleaned;
    cleaned.reserve(name.size());
    std::size_t position = 0;
    while (position < name.size()) {
        bool replaced = false;
        for (const TNameReplacement& replacement : kNameReplacements) {
            if (name.substr(position).starts_with(replacement.from)) {
                cleaned += replacement.to;
                position += replacement.from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // An unmatched byte is copied alone; the rest of a multi-byte character follows in
            // later turns, since no entry starts with a UTF-8 continuation byte.
            cleaned += name[position];
            ++position;
        }
    }
    return cleaned;
}

std::string CleanTypedText(std::string_view plainName, std::string text) {
    // Done before any cutting, so that a forbidden character does not use up one of the places
    // counted below.
    StripXmlForbiddenChars(text);
    if (plainName == kIdCardCell) {
        return FirstChars(text, kIdCardChars);
    }
    for (const std::string_view date : kDateCells) {
        if (plainName == date) {
            return FirstChars(text, kDateChars);
        }
    }
    if (plainName == kPostcodeCell) {
        return FirstChars(text, kPostcodeChars);
    }
    if (plainName == kNameCell) {
        return CleanPersonName(text);
    }
    // A containment test, unlike the equality tests above, so longer names that hold the key are
    // cut as well.
    if (plainName.find(kStudyYearsKey) != std::string_view::npos) {
        return FirstChars(text, kStudyYearsChars);
    }
    return text;
}

} // namespace osmir::edit
