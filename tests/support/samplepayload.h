// Deterministic payloads for the compression tests: package-like XML text and random bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace osmir::test {

// Rows of an XML package document with Chinese names and dates, about `size` bytes long.
std::string XmlLikePayload(std::size_t size, std::uint32_t seed = 1);
// Bytes that do not compress, like JPEG photos.
std::string RandomBytes(std::size_t size, std::uint32_t seed = 1);

} // namespace osmir::test
