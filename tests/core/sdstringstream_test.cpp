// The memory stream over a string.
#include "base/sdstringstream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace osmir {
namespace {

using Origin = TsdStringStream::SeekOrigin;

// Checks that reads, writes and seeks share one position, that zero bytes count as data, and that
// a read near the end returns only the bytes left, then 0.
TEST(SdStringStream, ReadsTheBytesItWasMadeWith) {
    TsdStringStream stream(std::string("ab\0cd", 5));
    EXPECT_EQ(stream.Size(), 5u);
    EXPECT_EQ(stream.Position(), 0u);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), std::string("ab\0", 3));
    EXPECT_EQ(stream.Read(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "cd");
    EXPECT_EQ(stream.Read(buffer, 8), 0u);
}

TEST(SdStringStream, WritesOverwriteExtendAndFillGaps) {
    TsdStringStream stream("hello");
    stream.Seek(3, Origin::Begin);
    stream.Write("LO!", 3);
    EXPECT_EQ(stream.GetDataString(), "helLO!");
    EXPECT_EQ(stream.Position(), 6u);
    // Two past the size of 6 is position 8. The seek itself adds nothing; the write fills bytes 6
    // and 7 with zeros and makes the size 9.
    EXPECT_EQ(stream.Seek(2, Origin::End), 8u);
    stream.Write("x", 1);
    EXPECT_EQ(stream.GetDataString(), std::string("helLO!\0\0x", 9));
    EXPECT_EQ(stream.Seek(-4, Origin::Current), 5u);
    char c = 0;
    stream.Read(&c, 1);
    EXPECT_EQ(c, '!');
    // A refused seek leaves the position where the one-byte read put it, at 6.
    EXPECT_THROW(stream.Seek(-1, Origin::Begin), std::out_of_range);
    EXPECT_EQ(stream.Position(), 6u);
}

TEST(SdStringStream, StartsEmptyWithoutData) {
    TsdStringStream stream;
    stream.Write("abc", 3);
    EXPECT_EQ(stream.GetDataString(), "abc");
}

} // namespace
} // namespace osmir
