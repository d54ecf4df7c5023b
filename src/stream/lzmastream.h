// Owns one liblzma coder state and releases it with lzma_end.
#pragma once

#include <lzma.h>

namespace osmir {

class LzmaStream {
public:
    LzmaStream() = default;
    ~LzmaStream() { lzma_end(&stream_); }
    LzmaStream(const LzmaStream&) = delete;
    LzmaStream& operator=(const LzmaStream&) = delete;

    lzma_stream* Get() noexcept { return &stream_; }
    lzma_stream* operator->() noexcept { return &stream_; }

private:
    lzma_stream stream_{}; // all zero, which is what LZMA_STREAM_INIT spells out
};

} // namespace osmir
