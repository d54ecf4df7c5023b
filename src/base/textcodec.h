// Text conversions between the program's UTF-8 and the legacy Chinese encodings, and the
// GBK byte length that field lengths are measured in.
#pragma once

#include "base/osmirerror.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace osmir {

// A text that cannot be converted: invalid input bytes, or a character the target cannot hold.
class ETextConversionError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

// Length in bytes of the text's GBK form: one for an ASCII character, two for any other
// character (also for one GBK cannot hold). A byte that is not valid UTF-8 counts one.
std::size_t GbkByteLength(std::string_view utf8);

bool IsValidUtf8(std::string_view bytes);

// UTF-8 to GBK; throws ETextConversionError for a character GBK cannot hold.
std::string Utf8ToGbk(std::string_view utf8);
// GBK (or GB2312, GB18030) bytes to UTF-8, read as GB18030 so that no character is lost.
std::string GbkToUtf8(std::string_view gbk);

// Conversions by encoding name as an XML declaration writes it ("UTF-8", "GBK", "gb2312" ...).
// GBK and GB2312 are read as GB18030; writing refuses characters the named encoding lacks.
std::string EncodingToUtf8(std::string_view bytes, std::string_view encoding);
std::string Utf8ToEncoding(std::string_view utf8, std::string_view encoding);

// The iconv names under which text of a declared encoding is read and written. A name not of
// the form XML allows (a letter, then letters, digits, ".", "_", "-") is an ETextConversionError,
// and so is a charset in which XML markup is not ASCII (UTF-7, UTF-16): a document in it could
// not be read back.
std::string CharsetForReading(std::string_view encoding);
std::string CharsetForWriting(std::string_view encoding);

// True for the names of UTF-8 ("UTF-8", "utf8", case-insensitive).
bool IsUtf8EncodingName(std::string_view encoding);

// Decodes one UTF-8 character at `position`, advancing it; returns U+FFFD for an invalid
// byte (consuming one byte).
char32_t NextCodePoint(std::string_view utf8, std::size_t& position);

} // namespace osmir
