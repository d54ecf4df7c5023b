// Writes data in the compressed stream format: the header, then LZMA data that decode to the
// 4-byte little-endian length and the bytes themselves.
#pragma once

#include "stream/lzmacompressor.h"

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace osmir {

class TLZMACompressWriter {
public:
    // Throws as TLZMACompressor does; every caller of the program passes 2.
    explicit TLZMACompressWriter(int level);

    // The whole source in one stream appended to `dest`. False on any failure, including a
    // source of 2^31 bytes or more.
    bool CompressStream(std::string_view source, std::ostream& dest) noexcept;
    // The same, throwing ECompressError (or std::bad_alloc) instead of answering false.
    void CompressStreamOrThrow(std::string_view source, std::ostream& dest);

    // Incremental form, for data produced piece by piece without being held whole: Begin
    // with the exact length, Write that many bytes in any chunks, then End. Begin throws
    // ECompressError for a length of 2^31 or more; writing past the length or ending short
    // of it is a std::logic_error, as the stream would lie about its length.
    void Begin(std::ostream& dest, std::size_t length);
    void Write(std::string_view chunk);
    void End();

private:
    TLZMACompressor compressor_;
    std::size_t remaining_ = 0;
    bool open_ = false;
};

} // namespace osmir
