// The characters that XML 1.0 cannot carry.
#include "base/xmlchars.h"

namespace osmir {

namespace {

// U+FFFE and U+FFFF in UTF-8: EF BF BE and EF BF BF. No other sequence holds these three bytes
// in a row, and no control character's byte occurs inside a multi-byte sequence.
constexpr std::string_view kNonCharacterLead = "\xEF\xBF";

bool IsForbiddenByte(unsigned char byte) {
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

// The length of the forbidden character that begins at `at`, or 0.
std::size_t ForbiddenAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (IsForbiddenByte(byte)) {
        return 1;
    }
    if (byte == 0xEF && text.substr(at, 2) == kNonCharacterLead && at + 2 < text.size()) {
        const auto last = static_cast<unsigned char>(text[at + 2]);
        return last == 0xBE || last == 0xBF ? 3 : 0;
    }
    return 0;
}

} // namespace

bool IsXmlForbiddenChar(char32_t codePoint) {
    return (codePoint < 0x20 && IsForbiddenByte(static_cast<unsigned char>(codePoint))) ||
           codePoint == 0xFFFE || codePoint == 0xFFFF;
}

bool HasXmlForbiddenChars(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ForbiddenAt(text, i) > 0) {
            return true;
        }
    }
    return false;
}

std::size_t StripXmlForbiddenChars(std::string& text) {
    std::size_t removed = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = ForbiddenAt(text, i); length > 0) {
            ++removed;
            i += length;
        } else {
            text[kept++] = text[i++];
        }
    }
    text.resize(kept);
    return removed;
}

} // namespace osmir
