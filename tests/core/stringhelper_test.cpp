// String utilities: digit and number tests, GBK-counted substrings, base64, fresh identifiers.
#include "base/stringhelper.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>

namespace osmir {
namespace {

// Checks the string helpers: digit and integer tests, substrings counted in GBK bytes, Base64 in
// both directions and fresh identifiers. Several tests walk a table of inputs and expected results
// and print the input that fails. IsDigits and IsInteger part ways at the edges: empty text and
// spaces around the digits pass the first and fail the second.
TEST(StringHelper, IsDigitsTrimsBlanksAndAcceptsNothing) {
    const struct {
        const char* text;
        bool digits;
    } cases[] = {
        {"123", true},  {"  123 ", true}, {"", true},     {"   ", true},  {"12a", false},
        {"1 2", false}, {"-1", false},    {"1.5", false}, {"\t1", false}, {"１２", false},
    };
    // Only spaces are trimmed, and only at the ends: a leading tab, a space between digits and
    // full-width digits all give false.
    for (const auto& c : cases) {
        EXPECT_EQ(TStringHelper::IsDigits(c.text), c.digits) << '"' << c.text << '"';
    }
}

// One sign may stand in front but needs a digit right after it, and leading zeros are allowed. The
// limits are tried on both sides: 2147483647 passes, 2147483648 does not.
TEST(StringHelper, IsIntegerTakesSignedDecimal32BitNumbers) {
    const struct {
        const char* text;
        bool integer;
    } cases[] = {
        {"0", true},          {"007", true},         {"-12", true},         {"+12", true},
        {"2147483647", true}, {"-2147483648", true}, {"2147483648", false}, {"-2147483649", false},
        {"", false},          {"+", false},          {"-", false},          {"+-1", false},
        {" 1", false},        {"1 ", false},         {"1.0", false},        {"$1F", false},
        {"0x1F", false},      {"12a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TStringHelper::IsInteger(c.text), c.integer) << '"' << c.text << '"';
    }
}

// Positions count from 1, and a start below 1 acts as 1 without shortening the count. A character
// only half inside the range is left out. In 张三ab the characters take bytes 1-2, 3-4, 5 and 6, so
// start 2 with count 4 covers half of 张, then 三 and a, and gives 三a.
TEST(StringHelper, MidCountsGbkBytes) {
    const struct {
        const char* text;
        int start;
        int count;
        const char* part;
    } cases[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 5, 10, "ef"}, {"abcdef", 7, 1, ""},
        {"abcdef", 0, 2, "ab"},  {"abcdef", -3, 2, "ab"}, {"abcdef", 2, 0, ""},
        {"abcdef", 2, -1, ""},   {"张三ab", 3, 3, "三a"}, {"张三ab", 1, 4, "张三"},
        {"张三ab", 2, 4, "三a"}, {"张三ab", 2, 2, ""},    {"张三ab", 1, 3, "张"},
        {"张三ab", 5, 2, "ab"},  {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TStringHelper::Mid(c.text, c.start, c.count), c.part)
            << c.text << " " << c.start << " " << c.count;
    }
}

TEST(StringHelper, Base64EncodesTheRfcVectors) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TStringHelper::Base64Encode(c.bytes), c.text);
        EXPECT_EQ(TStringHelper::Base64Decode(c.text), c.bytes);
    }
}

TEST(StringHelper, Base64BreaksLinesAfterEvery76Characters) {
    const std::string line57(57, 'x'); // exactly one 76-character line
    const std::string oneLine = TStringHelper::Base64Encode(line57);
    // 57 bytes are 19 groups of three, hence 76 characters; a full line gets its break even when
    // nothing follows.
    EXPECT_EQ(oneLine.size(), 78u);
    EXPECT_EQ(oneLine.substr(76), "\r\n");
    EXPECT_EQ(oneLine.find_first_of("\r\n"), 76u);

    const std::string longer = TStringHelper::Base64Encode(std::string(58, 'x'));
    EXPECT_EQ(longer.substr(76, 2), "\r\n");
    // The 58th byte stands alone on a second line, which is not full and so ends without a break.
    EXPECT_EQ(longer.substr(78), "eA==");

    const std::string twoLines = TStringHelper::Base64Encode(std::string(114, 'x'));
    EXPECT_EQ(twoLines.size(), 2 * 78u);
    // The second break follows 76 + 2 + 76 characters.
    EXPECT_EQ(twoLines.substr(154), "\r\n");
}

TEST(StringHelper, Base64RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        // 7 and 256 share no factor, so the first 256 steps already yield every byte value once.
        // 1000 bytes also leave one over after the groups of three, so padding is covered.
        bytes += static_cast<char>(i * 7 % 256);
    }
    EXPECT_EQ(TStringHelper::Base64Decode(TStringHelper::Base64Encode(bytes)), bytes);
}

TEST(StringHelper, Base64DecodeSkipsWhatIsNotBase64) {
    EXPECT_EQ(TStringHelper::Base64Decode("Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(TStringHelper::Base64Decode(" Zm 9v\tY*m\nE="), "fooba");
    EXPECT_EQ(TStringHelper::Base64Decode("Zm8"), "fo"); // padding left out
    EXPECT_EQ(TStringHelper::Base64Decode("**\r\n"), "");
    // The fifth character carries six bits, too few for a byte, so the text is refused rather than
    // cut to foo.
    EXPECT_THROW(TStringHelper::Base64Decode("Zm9vY"), std::invalid_argument);
}

TEST(StringHelper, NewIdIsAnUpperCaseVersion4GuidEveryTimeAnother) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> ids;
    for (int i = 0; i < 2000; ++i) {
        const std::string id = TStringHelper::NewId();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        ids.insert(id);
    }
    // The set drops duplicates, so its full size shows that no identifier came twice.
    EXPECT_EQ(ids.size(), 2000u);
}

} // namespace
} // namespace osmir
