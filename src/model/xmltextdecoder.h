// Builds the UTF-8 form of an XML text that arrives in pieces, converting it from the encoding
// its declaration names, so that a document in a Chinese encoding can be parsed as UTF-8.
#pragma once

#include "base/textstreamconverter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace osmir {

// How far the length of the text that is to arrive can be believed.
enum class SizeCertainty {
    Exact,   // measured (a file's size): the result is reserved at once
    Claimed, // only announced by the input (a compressed stream's length prefix can announce
             // 2 GiB in a few bytes): the reservation follows the text that has arrived
};

class XmlTextDecoder {
public:
    // `rawSize`: the length of the whole text as it arrives, to reserve the result once. A
    // claimed length is reserved as the text arrives, twice that plus 64 MiB at most, instead of
    // the whole claim at once.
    XmlTextDecoder(std::size_t rawSize, SizeCertainty certainty);

    // The first piece must hold the XML declaration (a piece of a few hundred bytes does).
    void Write(std::string_view piece);

    // The whole text in UTF-8; throws ETextConversionError when it is not valid text of its
    // declared encoding.
    std::string Finish();

    // The memory held for the result so far.
    std::size_t Capacity() const { return text_.capacity(); }

private:
    void Start(std::string_view firstPiece);
    void Grow(std::size_t incoming);

    std::size_t rawSize_;
    bool claimed_;             // the length is only claimed
    std::size_t bound_ = 0;    // the size reserved for the result
    std::size_t received_ = 0; // bytes written so far
    bool started_ = false;
    std::optional<TextStreamConverter> converter_; // none when the text is UTF-8 already
    std::string text_;
};

} // namespace osmir
