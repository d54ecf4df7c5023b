// Piecewise decoding of an XML text into UTF-8 by its declared encoding.
#include "model/xmltextdecoder.h"

#include "model/xmldeclaration.h"
#include "store/textcodec.h"

namespace osmir {

XmlTextDecoder::XmlTextDecoder(std::size_t rawSize) : rawSize_(rawSize) {}

void XmlTextDecoder::Start(std::string_view firstPiece) {
    started_ = true;
    const std::string encoding = xml::DeclaredEncoding(firstPiece);
    if (IsUtf8EncodingName(encoding)) {
        text_.reserve(rawSize_);
        return;
    }
    converter_.emplace("UTF-8", CharsetForReading(encoding));
    // A GB character of two bytes takes three in UTF-8. Reserved pages that are never
    // written cost no memory, so the bound is cheap; other encodings grow on demand.
    text_.reserve(rawSize_ + rawSize_ / 2 + 64 * 1024);
}

void XmlTextDecoder::Write(std::string_view piece) {
    if (!started_) {
        Start(piece);
    }
    if (converter_) {
        converter_->Write(piece, text_);
    } else {
        text_.append(piece);
    }
}

std::string XmlTextDecoder::Finish() {
    if (converter_) {
        converter_->Finish();
    } else if (!IsValidUtf8(text_)) {
        throw ETextConversionError("text is not valid UTF-8");
    }
    return std::move(text_);
}

} // namespace osmir
