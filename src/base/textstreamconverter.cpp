// Piecewise text conversion: characters cut between pieces are carried over.
#include "base/textstreamconverter.h"

#include "base/textcodec.h"

namespace osmir {

TextStreamConverter::TextStreamConverter(const std::string& toCharset,
                                         const std::string& fromCharset)
    : converter_(toCharset, fromCharset) {}

void TextStreamConverter::Write(std::string_view piece, std::string& output) {
    // Complete the carried-over character byte by byte: it is at most a few bytes long.
    while (!pending_.empty() && !piece.empty()) {
        pending_.push_back(piece.front());
        piece.remove_prefix(1);
        pending_.erase(0, converter_.ConvertPart(pending_, output));
    }
    if (!piece.empty()) {
        pending_.assign(piece.substr(converter_.ConvertPart(piece, output)));
    }
}

void TextStreamConverter::Finish() const {
    if (!pending_.empty()) {
        throw ETextConversionError("text ends inside a character");
    }
}

} // namespace osmir
