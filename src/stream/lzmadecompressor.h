// The LZMA1 decoder under the stream format: reads the 5-byte header, then decodes exactly as
// many bytes as asked for, pulling input in 64 KiB chunks. Built to meet hostile input: it
// fails with ECompressDataError and never reserves output the input has not produced.
#pragma once

#include "stream/lzmastream.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace osmir {

class TLZMADecompressor {
public:
    TLZMADecompressor();

    // Reads from `source`, from its current position, from now on; implies Reset. The
    // source must outlive the decoding.
    void SetSource(std::istream& source);
    // Appends exactly `count` decoded bytes to `out`, growing it only as data arrive. The
    // first call after SetSource or Reset reads the header. Throws ECompressDataError for
    // corrupt or short input (`out` then holds what was decoded), ECompressInternalError for
    // a failure of the decoder itself, std::bad_alloc when memory is short.
    void DecompressInto(std::string& out, std::size_t count);
    // The same, writing the bytes to `out` in 64 KiB blocks as they are decoded; a failing
    // `out` is an ECompressError.
    void DecompressTo(std::ostream& out, std::size_t count);
    // The next DecompressInto starts a new stream with its header. The decoder's memory is
    // kept and reused while the dictionary size stays the same.
    void Reset();

private:
    void ReadHeader();
    void InitDecoder(std::uint8_t properties, std::uint32_t dictionarySize);
    bool FillInput(); // false at the end of the input
    void DecodeExactly(char* out, std::size_t count);

    LzmaStream stream_;
    std::istream* source_ = nullptr;
    std::vector<std::uint8_t> input_;
    std::vector<char> outputBlock_; // for DecompressTo, allocated on first use
    bool endOfInput_ = false;
    bool headerRead_ = false;
};

} // namespace osmir
