// Encoding and decoding the header and length of the compressed stream format.
#include "stream/lzmaformat.h"

namespace osmir {

namespace {

// Converts the header, the properties byte and the length to and from their bytes, with one pair
// of little-endian helpers for both 32-bit values. Parsing indexes its view without a size check,
// so callers pass complete fields.
constexpr std::uint32_t kPropertyCombinations = 9 * 5 * 5;

void PutLe32(char* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint32_t GetLe32(const char* in) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Without the unsigned cast a byte like 0xFF could be sign-extended over the bits already
        // gathered.
        value = (value << 8) | static_cast<std::uint8_t>(in[i]);
    }
    return value;
}

} // namespace

std::array<char, kLzmaHeaderSize> EncodeLzmaHeader(const lzma_options_lzma& options) {
    std::array<char, kLzmaHeaderSize> header{};
    // lc 3, lp 0 and pb 2 give (2 * 5 + 0) * 9 + 3 = 93.
    header[0] = static_cast<char>((options.pb * 5 + options.lp) * 9 + options.lc);
    PutLe32(header.data() + 1, options.dict_size);
    return header;
}

LzmaHeader ParseLzmaHeader(std::string_view bytes) {
    return {static_cast<std::uint8_t>(bytes[0]), GetLe32(bytes.data() + 1)};
}

bool DecodeLzmaProperties(std::uint8_t properties, lzma_options_lzma& options) {
    if (properties >= kPropertyCombinations) {
        return false;
    }
    // 93 splits back into 93 % 9 = 3, 10 % 5 = 0 and 93 / 45 = 2.
    options.lc = properties % 9U;
    options.lp = (properties / 9U) % 5U;
    options.pb = properties / 45U;
    return true;
}

std::array<char, kLzmaLengthSize> EncodeLzmaLength(std::uint32_t length) {
    std::array<char, kLzmaLengthSize> bytes{};
    PutLe32(bytes.data(), length);
    return bytes;
}

std::uint32_t DecodeLzmaLength(std::string_view bytes) {
    return GetLe32(bytes.data());
}

} // namespace osmir
