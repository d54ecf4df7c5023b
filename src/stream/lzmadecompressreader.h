// Reads data in the compressed stream format back: the header, the 4-byte length N decoded
// from the LZMA data, then N bytes. Whatever follows those 4 + N decoded bytes (an end marker,
// other bytes) is neither needed nor examined.
#pragma once

#include "stream/lzmadecompressor.h"

#include <iosfwd>
#include <string>

namespace osmir {

class TLZMADeCompressReader {
public:
    // Rewinds `source` when it can seek, decodes the stream and appends the data to `dest`.
    // False on any failure; `dest` is then as it was.
    bool DecompressStream(std::istream& source, std::string& dest) noexcept;
    // The same, throwing ECompressError (or std::bad_alloc) instead of answering false.
    void DecompressStreamOrThrow(std::istream& source, std::string& dest);
    // Writes the data to `dest` while decoding, without holding them; on failure `dest` has
    // received part of them.
    void DecompressStreamOrThrow(std::istream& source, std::ostream& dest);

    // Piecewise form, for data consumed as they are decoded: Begin rewinds and attaches
    // `source` and answers the length of the data; Read appends the next `count` of them to
    // `out`. Both throw as DecompressStreamOrThrow does.
    std::size_t Begin(std::istream& source);
    void Read(std::string& out, std::size_t count);

private:
    TLZMADecompressor decompressor_;
};

} // namespace osmir
