// The compressed stream reader: length prefix, then exactly that many bytes.
#include "stream/lzmadecompressreader.h"

#include "stream/compresserror.h"
#include "stream/lzmaformat.h"

#include <istream>

namespace osmir {

// Turns one compressed stream back into its data. Begin attaches the source and decodes the length
// as the first output bytes; the data then continue from the same decoder, so Begin must run
// before Read. The noexcept form wraps the throwing one.
bool TLZMADeCompressReader::DecompressStream(std::istream& source, std::string& dest) noexcept {
    try {
        DecompressStreamOrThrow(source, dest);
        return true;
    } catch (...) {
        return false;
    }
}

std::size_t TLZMADeCompressReader::Begin(std::istream& source) {
    // tellg answers -1 for a source without a position, such as a pipe; that one is read from
    // where it stands.
    if (source.tellg() != std::streampos(-1)) {
        source.seekg(0);
    }
    decompressor_.SetSource(source);
    std::string prefix;
    decompressor_.DecompressInto(prefix, kLzmaLengthSize);
    const std::uint32_t length = DecodeLzmaLength(prefix);
    if (length > kLzmaMaxLength) { // negative as the signed number it is on disk
        throw ECompressDataError(CompressDataFault::CorruptData);
    }
    return length;
}

void TLZMADeCompressReader::Read(std::string& out, std::size_t count) {
    decompressor_.DecompressInto(out, count);
}

void TLZMADeCompressReader::DecompressStreamOrThrow(std::istream& source, std::string& dest) {
    const std::size_t length = Begin(source);
    const std::size_t start = dest.size();
    try {
        decompressor_.DecompressInto(dest, length);
    } catch (...) {
        // Cuts off what was decoded before the failure and keeps the caller's earlier content.
        dest.resize(start);
        throw;
    }
}

void TLZMADeCompressReader::DecompressStreamOrThrow(std::istream& source, std::ostream& dest) {
    // Begin runs as an argument, so the length is consumed before the first data byte is written.
    decompressor_.DecompressTo(dest, Begin(source));
}

} // namespace osmir
