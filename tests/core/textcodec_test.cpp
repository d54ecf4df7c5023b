// GBK byte lengths and the conversions between UTF-8 and the GB encodings.
#include "base/iconvconverter.h"
#include "base/textcodec.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

TEST(TextCodec, GbkByteLengthCountsTwoForEveryNonAsciiCharacter) {
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"abc 123", 7},
        {"张三", 4},
        {"李a四", 5},
        {"\xE4\xB8\x80", 2},     // 一
        {"\xF0\x9F\x98\x80", 2}, // an emoji GBK cannot hold still counts two
        {"\xE3\x90\x80", 2},     // CJK Extension A, outside GBK
        {"\xFF"
         "a",
         2}, // an invalid byte counts one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GbkByteLength(c.text), c.length) << c.text;
    }
}

TEST(TextCodec, Utf8Validation) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("男 \xEF\xBF\xBD")); // a genuine U+FFFD is valid
    EXPECT_FALSE(IsValidUtf8("\xC4\xD0"));       // 男 in GBK
    EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));       // truncated
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));       // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));   // surrogate
}

TEST(TextCodec, GbkRoundTripKeepsChineseText) {
    const std::string text = "中华人民共和国 No.1 —　";
    const std::string gbk = Utf8ToGbk(text);
    EXPECT_EQ(gbk.substr(0, 2), "\xD6\xD0");
    EXPECT_EQ(GbkToUtf8(gbk), text);
}

TEST(TextCodec, CharacterGbkCannotHoldIsAnErrorNotAQuestionMark) {
    EXPECT_THROW(Utf8ToGbk("张\xF0\x9F\x98\x80"), ETextConversionError);
    EXPECT_THROW(Utf8ToEncoding("\xE3\x90\x80", "GBK"), ETextConversionError);
    // GB18030 holds every code point.
    const std::string rare = "\xE3\x90\x80\xF0\x9F\x98\x80";
    EXPECT_EQ(EncodingToUtf8(Utf8ToEncoding(rare, "GB18030"), "GB18030"), rare);
}

TEST(TextCodec, DeclaredGbNamesAreReadAsGb18030) {
    const std::string gb18030 = Utf8ToEncoding("\xE3\x90\x80", "GB18030");
    for (const char* name : {"GBK", "gb2312", "GB18030", "cp936"}) {
        EXPECT_EQ(EncodingToUtf8(gb18030, name), "\xE3\x90\x80") << name;
    }
    EXPECT_EQ(EncodingToUtf8("abc", "utf-8"), "abc");
    EXPECT_THROW(EncodingToUtf8("\xC4\xD0", "UTF-8"), ETextConversionError);
}

TEST(TextCodec, InvalidInputAndUnknownEncodingsFail) {
    EXPECT_THROW(GbkToUtf8("\x81"), ETextConversionError); // incomplete lead byte
    EXPECT_THROW(Utf8ToGbk("\xFF"), ETextConversionError);
    EXPECT_THROW(IconvConverter("NO-SUCH-CODE", "UTF-8"), ETextConversionError);
}

// iconv would take these: it drops characters it does not expect, and "//TRANSLIT" turns what
// GBK lacks into "?".
TEST(TextCodec, EncodingNamesOutsideTheXmlFormAreRefused) {
    for (const char* name :
         {"UTF?<-8", "GBK//TRANSLIT", "GBK//IGNORE", " GBK", "8BIT", "", "G K"}) {
        EXPECT_THROW(CharsetForReading(name), ETextConversionError) << name;
        EXPECT_THROW(CharsetForWriting(name), ETextConversionError) << name;
        EXPECT_THROW(Utf8ToEncoding("\xF0\x9F\x98\x80", name), ETextConversionError) << name;
    }
    EXPECT_EQ(CharsetForReading("x-gbk"), "GB18030");
    EXPECT_EQ(CharsetForWriting("x-gbk"), "GBK");
    EXPECT_EQ(CharsetForWriting("ISO-8859-1"), "ISO-8859-1");
    EXPECT_EQ(CharsetForWriting("euc_cn.x"), "EUC_CN.X") << "the characters XML allows";
}

// A document's declaration is read as ASCII; in these it is not, so nothing written in them
// could be read back.
TEST(TextCodec, CharsetsInWhichXmlMarkupIsNotAsciiAreRefused) {
    for (const char* name : {"UTF-7", "UTF-16", "UTF-16LE", "UTF-32", "EBCDIC-US"}) {
        EXPECT_THROW(CharsetForReading(name), ETextConversionError) << name;
        EXPECT_THROW(CharsetForWriting(name), ETextConversionError) << name;
        EXPECT_THROW(Utf8ToEncoding("<a/>", name), ETextConversionError) << name;
    }
    EXPECT_EQ(CharsetForWriting("GB18030"), "GB18030");
    EXPECT_EQ(Utf8ToEncoding("<a/>", "ISO-8859-1"), "<a/>");
}

TEST(TextCodec, ConverterIsReusableAndGrowsItsOutput) {
    IconvConverter converter("UTF-8", "GB18030");
    std::string pairs;
    for (int i = 0; i < 20000; ++i) {
        pairs += "\xD6\xD0";
    }
    const std::string once = converter.Convert(pairs);
    EXPECT_EQ(once.size(), 60000u);
    EXPECT_EQ(converter.Convert(pairs), once);
    EXPECT_EQ(converter.Convert(""), "");
}

TEST(TextCodec, NextCodePointDecodesAndReplaces) {
    const std::string text = "a\xE4\xB8\x80\xFF";
    std::size_t position = 0;
    EXPECT_EQ(NextCodePoint(text, position), U'a');
    EXPECT_EQ(NextCodePoint(text, position), U'\u4E00');
    EXPECT_EQ(NextCodePoint(text, position), U'\uFFFD');
    EXPECT_EQ(position, text.size());
}

} // namespace
} // namespace osmir
