// The compressed stream writer: length prefix, data, end of stream.
#include "stream/lzmacompresswriter.h"

#include "stream/compresserror.h"
#include "stream/lzmaformat.h"

#include <stdexcept>
#include <string>

namespace osmir {

// Writes one stream at a time as Begin, Write and End, over a compressor that is reused. Begin
// sends the length through the encoder ahead of the data, and remaining_ counts down the bytes
// still owed. CompressStreamOrThrow runs the three for data held whole, and CompressStream turns
// its exceptions into false.
TLZMACompressWriter::TLZMACompressWriter(int level) : compressor_(level) {}

bool TLZMACompressWriter::CompressStream(std::string_view source, std::ostream& dest) noexcept {
    try {
        CompressStreamOrThrow(source, dest);
        return true;
    } catch (...) {
        // Blocks already written to dest stay there.
        return false;
    }
}

void TLZMACompressWriter::CompressStreamOrThrow(std::string_view source, std::ostream& dest) {
    Begin(dest, source.size());
    Write(source);
    End();
}

void TLZMACompressWriter::Begin(std::ostream& dest, std::size_t length) {
    // Cleared first, so that after a failed Begin both Write and End refuse to run.
    open_ = false;
    if (length > kLzmaMaxLength) {
        throw ECompressError("lzma: 数据过大，无法压缩 (" + std::to_string(length) + " 字节)");
    }
    compressor_.Start(dest);
    const auto prefix = EncodeLzmaLength(static_cast<std::uint32_t>(length));
    // Encoded like data but not counted in remaining_: a length of 300 goes in as 2C 01 00 00.
    compressor_.Compress({prefix.data(), prefix.size()});
    remaining_ = length;
    open_ = true;
}

void TLZMACompressWriter::Write(std::string_view chunk) {
    if (!open_ || chunk.size() > remaining_) {
        throw std::logic_error("TLZMACompressWriter::Write beyond the announced length");
    }
    compressor_.Compress(chunk);
    remaining_ -= chunk.size();
}

void TLZMACompressWriter::End() {
    if (!open_ || remaining_ != 0) {
        throw std::logic_error("TLZMACompressWriter::End before the announced length");
    }
    open_ = false;
    compressor_.Finish();
}

} // namespace osmir
