// The raw LZMA1 encoder under the stream format: writes the 5-byte header, then the LZMA data
// of whatever bytes it is given, to an output stream in 64 KiB blocks.
#pragma once

#include "stream/lzmastream.h"

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace osmir {

class TLZMACompressor {
public:
    // Levels 1..4 (dictionary 32 KiB fast, 2 MiB, 8 MiB, 32 MiB). Throws
    // ECompressInternalError for another level or when the encoder cannot be set up,
    // std::bad_alloc when memory is short.
    explicit TLZMACompressor(int level);

    // Begins a new stream into `sink`; the sink must outlive Finish.
    void Start(std::ostream& sink);
    void Compress(std::string_view data);
    // Ends the LZMA data (with an end marker) and hands every remaining byte to the sink.
    void Finish();

    const lzma_options_lzma& Options() const noexcept { return options_; }

private:
    void InitEncoder();
    void Flush();
    void ResetBuffer();

    lzma_options_lzma options_;
    LzmaStream stream_;
    bool encoderFresh_ = false; // set up and not yet used, so Start need not set it up again
    std::ostream* sink_ = nullptr;
    std::vector<std::uint8_t> buffer_;
};

} // namespace osmir
