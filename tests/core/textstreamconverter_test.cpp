// Converting a text that arrives in pieces cut at any byte.
#include "base/textcodec.h"
#include "base/textstreamconverter.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

std::string ConvertInPieces(const std::string& text, std::size_t pieceSize, const char* to,
                            const char* from) {
    // One converter sees all pieces, so it can carry the bytes of a cut character from one Write
    // to the next.
    TextStreamConverter converter(to, from);
    std::string output;
    for (std::size_t start = 0; start < text.size(); start += pieceSize) {
        converter.Write(std::string_view(text).substr(start, pieceSize), output);
    }
    // Only here is it known that no more bytes come, so that a character still incomplete is an
    // error.
    converter.Finish();
    return output;
}

TEST(TextStreamConverter, CharactersCutBetweenPiecesComeOutWhole) {
    const std::string utf8 = "中华人民共和国 No.1 —　\xF0\xA0\x80\x80 end";
    const std::string gb18030 = Utf8ToEncoding(utf8, "GB18030");
    // At size 1 every character longer than one byte is cut at each of its bytes; the four-byte
    // one arrives in four writes.
    for (std::size_t size = 1; size <= 7; ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(ConvertInPieces(utf8, size, "GB18030", "UTF-8"), gb18030);
        EXPECT_EQ(ConvertInPieces(gb18030, size, "UTF-8", "GB18030"), utf8);
    }
}

TEST(TextStreamConverter, InvalidOrUnconvertibleTextIsAnError) {
    EXPECT_THROW(ConvertInPieces("张\xF0\x9F\x98\x80", 2, "GBK", "UTF-8"), ETextConversionError);
    EXPECT_THROW(ConvertInPieces("ab\xE4\xB8", 3, "GBK", "UTF-8"), ETextConversionError)
        << "text ending inside a character";
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_THROW(ConvertInPieces("a\xFF"
                                 "b",
                                 1, "GBK", "UTF-8"),
                 ETextConversionError);
}

} // namespace
} // namespace osmir
