// The characters that XML 1.0 cannot carry, found and taken out of UTF-8 text.
#include "base/xmlchars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace osmir {
namespace {

using namespace std::string_literals;

TEST(XmlForbiddenChars, ControlCharactersNulAndTheTwoNonCharactersGoEverythingElseStays) {
    struct Case {
        std::string text, stripped;
        std::size_t removed;
    };
    const std::vector<Case> cases = {
        {"tab\tlf\ncr\r张三 ~\x7F", "tab\tlf\ncr\r张三 ~\x7F", 0},
        {"a\0b"s, "ab", 1},
        {"\x01\x08\x0B\x0C\x0E\x1F", "", 6},
        {"x\xEF\xBF\xBEy\xEF\xBF\xBF", "xy", 2},
        // U+FFFD and U+FFEF share the first two bytes and stay
        {"\xEF\xBF\xBD\xEF\xBF\xAF", "\xEF\xBF\xBD\xEF\xBF\xAF", 0},
        {"end\xEF\xBF", "end\xEF\xBF", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(HasXmlForbiddenChars(c.text), c.removed > 0) << c.stripped;
        EXPECT_EQ(StripXmlForbiddenChars(text), c.removed) << c.stripped;
        EXPECT_EQ(text, c.stripped);
    }
    for (const char32_t c : {U'\0', U'\x01', U'\x0B', U'\x1F', U'\xFFFE', U'\xFFFF'}) {
        EXPECT_TRUE(IsXmlForbiddenChar(c)) << static_cast<int>(c);
    }
    for (const char32_t c : {U'\t', U'\n', U'\r', U' ', U'\x7F', U'\xFFFD', U'\x10000'}) {
        EXPECT_FALSE(IsXmlForbiddenChar(c)) << static_cast<int>(c);
    }
}

} // namespace
} // namespace osmir
