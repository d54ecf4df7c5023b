// Piecewise decoding of an XML text into UTF-8 by its declared encoding.
#include "model/xmltextdecoder.h"

#include "base/textcodec.h"
#include "model/xmldeclaration.h"

#include <algorithm>

namespace osmir {

namespace {

// Reserved pages cost no memory until they are written, so a claimed length is believed this far
// beyond twice the text that has arrived: a package of ordinary size is reserved at once, while
// a claim of 2 GiB in a few bytes reserves no more than this.
constexpr std::size_t kClaimAllowance = 64 * 1024 * 1024;

} // namespace

XmlTextDecoder::XmlTextDecoder(std::size_t rawSize, SizeCertainty certainty)
    : rawSize_(rawSize), claimed_(certainty == SizeCertainty::Claimed) {}

void XmlTextDecoder::Start(std::string_view firstPiece) {
    started_ = true;
    const std::string encoding = xml::DeclaredEncoding(firstPiece);
    if (IsUtf8EncodingName(encoding)) {
        bound_ = rawSize_;
    } else {
        converter_.emplace("UTF-8", CharsetForReading(encoding));
        // A GB character of two bytes takes three in UTF-8. Reserved pages that are never
        // written cost no memory, so the bound is cheap; other encodings grow on demand.
        bound_ = rawSize_ + rawSize_ / 2 + 64 * 1024;
    }
    if (!claimed_) {
        text_.reserve(bound_);
    }
}

void XmlTextDecoder::Grow(std::size_t incoming) {
    received_ += incoming;
    if (claimed_) {
        const std::size_t wanted = std::min(bound_, 2 * received_ + kClaimAllowance);
        if (wanted > text_.capacity()) {
            text_.reserve(wanted);
        }
    }
}

void XmlTextDecoder::Write(std::string_view piece) {
    if (!started_) {
        Start(piece);
    }
    Grow(piece.size());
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
