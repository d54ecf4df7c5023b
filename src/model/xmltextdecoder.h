// Builds the UTF-8 form of an XML text that arrives in pieces, converting it from the encoding
// its declaration names, so that a document in a Chinese encoding can be parsed as UTF-8.
#pragma once

#include "store/textstreamconverter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace osmir {

class XmlTextDecoder {
public:
    // `rawSize`: the length of the whole text as it arrives, to reserve the result once.
    explicit XmlTextDecoder(std::size_t rawSize);

    // The first piece must hold the XML declaration (a piece of a few hundred bytes does).
    void Write(std::string_view piece);

    // The whole text in UTF-8; throws ETextConversionError when it is not valid text of its
    // declared encoding.
    std::string Finish();

private:
    void Start(std::string_view firstPiece);

    std::size_t rawSize_;
    bool started_ = false;
    std::optional<TextStreamConverter> converter_; // none when the text is UTF-8 already
    std::string text_;
};

} // namespace osmir
