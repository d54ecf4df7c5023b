// Text as bytes that count the columns of the printed form: the resume layout's patterns count
// bytes, and a byte there is a column.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace osmir {

// A GBK character is its two GBK bytes and an ASCII character one byte. A character outside
// GBK, four bytes in GB18030, is stood in for by a two-byte code of GBK's user-defined area
// that the text does not use, so that it too takes two columns and is kept.
class TColumnBytes {
public:
    // Throws ETextConversionError for text that is not UTF-8.
    explicit TColumnBytes(std::string_view utf8);

    const std::string& Bytes() const { return bytes_; }
    // Bytes made of Bytes() by cutting and joining between whole characters, back to UTF-8.
    std::string ToUtf8(std::string_view bytes) const;

private:
    std::string bytes_;
    std::map<std::string, std::string, std::less<>> characters_; // stand-in -> GB18030 bytes
};

} // namespace osmir
