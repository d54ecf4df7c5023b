// An owned iconv conversion descriptor.
#include "store/iconvconverter.h"

#include "store/textcodec.h"

#include <cerrno>
#include <iconv.h>

namespace osmir {

namespace {
// Converts text between two encodings through one iconv descriptor, which the constructor opens,
// Convert reuses from call to call and the destructor closes. The class holds it as void*, so
// Handle casts it back before use. Convert changes the descriptor's state, so two threads must not
// use one object at once.
iconv_t Handle(void* descriptor) {
    return static_cast<iconv_t>(descriptor);
}
const auto kInvalidDescriptor = reinterpret_cast<iconv_t>(-1); // NOLINT: iconv's error value
} // namespace

IconvConverter::IconvConverter(const std::string& toEncoding, const std::string& fromEncoding)
    : descriptor_(iconv_open(toEncoding.c_str(), fromEncoding.c_str())), toEncoding_(toEncoding),
      fromEncoding_(fromEncoding) {
    // Throwing here means the destructor never runs, so iconv_close is not handed the error value.
    if (Handle(descriptor_) == kInvalidDescriptor) {
        throw ETextConversionError("unknown text encoding: " + fromEncoding + " to " + toEncoding);
    }
}

IconvConverter::~IconvConverter() {
    iconv_close(Handle(descriptor_));
}

std::string IconvConverter::Convert(std::string_view input) {
    // Resets the descriptor, which an earlier call that threw may have left in the middle of a
    // text.
    iconv(Handle(descriptor_), nullptr, nullptr, nullptr, nullptr);
    // A first guess: 10 input bytes get 36 output bytes, doubled to 72 on E2BIG.
    std::string output(input.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(input.data()); // iconv's interface is not const-correct
    std::size_t inLeft = input.size();
    std::size_t written = 0;
    while (true) {
        // Worked out anew each round, as resize may move the buffer.
        char* out = output.data() + written;
        std::size_t outLeft = output.size() - written;
        const std::size_t result =
            inLeft == 0 ? iconv(Handle(descriptor_), nullptr, nullptr, &out, &outLeft)
                        : iconv(Handle(descriptor_), &in, &inLeft, &out, &outLeft);
        written = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                break;
            }
            continue;
        }
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // iconv stops at the start of the sequence it rejects.
        const std::size_t offset = input.size() - inLeft;
        throw ETextConversionError(
            (errno == EILSEQ ? "text cannot be converted from " : "incomplete text in ") +
            fromEncoding_ + " to " + toEncoding_ + " at byte " + std::to_string(offset));
    }
    output.resize(written);
    return output;
}

} // namespace osmir
