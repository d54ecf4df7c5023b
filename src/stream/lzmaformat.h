// The fixed parts of the compressed stream format: the 5-byte header in front of the LZMA
// data, and the little-endian 32-bit length that the decoded data begin with.
#pragma once

#include <lzma.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace osmir {

inline constexpr std::size_t kLzmaHeaderSize = 5;
inline constexpr std::size_t kLzmaLengthSize = 4;
// The largest dictionary a header may ask the decoder for.
inline constexpr std::uint32_t kLzmaMaxDictionarySize = 32U * 1024 * 1024;
// The length is a signed 32-bit number on disk.
inline constexpr std::size_t kLzmaMaxLength = 0x7FFFFFFF;

// Properties byte ((pb * 5 + lp) * 9 + lc) and dictionary size.
std::array<char, kLzmaHeaderSize> EncodeLzmaHeader(const lzma_options_lzma& options);

struct LzmaHeader {
    std::uint8_t properties;
    std::uint32_t dictionarySize;
};
LzmaHeader ParseLzmaHeader(std::string_view bytes); // exactly kLzmaHeaderSize bytes

// Fills lc, lp and pb from a properties byte; false when the byte is out of range.
bool DecodeLzmaProperties(std::uint8_t properties, lzma_options_lzma& options);

std::array<char, kLzmaLengthSize> EncodeLzmaLength(std::uint32_t length);
std::uint32_t DecodeLzmaLength(std::string_view bytes); // exactly kLzmaLengthSize bytes

} // namespace osmir
