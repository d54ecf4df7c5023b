// Converts a text that arrives in pieces, cut anywhere, from one encoding to another.
#pragma once

#include "base/iconvconverter.h"

#include <string>
#include <string_view>

namespace osmir {

class TextStreamConverter {
public:
    // iconv names, e.g. CharsetForWriting("GBK") and "UTF-8".
    TextStreamConverter(const std::string& toCharset, const std::string& fromCharset);

    // Appends the converted form of the next piece to `output`; a character cut at the end of
    // the piece is completed by the next one. Throws ETextConversionError for a character
    // that is invalid or that the target cannot hold.
    void Write(std::string_view piece, std::string& output);

    // Throws ETextConversionError when the text ended inside a character.
    void Finish() const;

private:
    IconvConverter converter_;
    std::string pending_; // the start of a character cut by the end of the last piece
};

} // namespace osmir
