// The raw LZMA1 encoder with the level table of the stream format.
#include "stream/lzmacompressor.h"

#include "stream/compresserror.h"
#include "stream/lzmaformat.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <ostream>
#include <string>

namespace osmir {

namespace {

// Encodes bytes as raw LZMA1 and hands them to a stream in blocks. The constructor picks the
// options and sets up the encoder; after that the order is Start, any number of Compress calls,
// then Finish. The encoder fills buffer_ through next_out and avail_out, and Flush empties it into
// the sink when it is full and once more at the end. The object can then take another Start.
constexpr std::size_t kOutputBlockSize = 64 * 1024;

struct LevelRow {
    lzma_mode mode;
    std::uint32_t dictionarySize;
    std::uint32_t fastBytes;
    lzma_match_finder matchFinder;
};

// Indexed by level - 1: level 2 takes the second row, a dictionary of 2097152 bytes with the BT4
// match finder.
constexpr LevelRow kLevels[] = {
    {LZMA_MODE_FAST, 32768, 32, LZMA_MF_HC4},
    {LZMA_MODE_NORMAL, 2097152, 32, LZMA_MF_BT4},
    {LZMA_MODE_NORMAL, 8388608, 64, LZMA_MF_BT4},
    {LZMA_MODE_NORMAL, 33554432, 64, LZMA_MF_BT4},
};

lzma_options_lzma OptionsForLevel(int level) {
    if (level < 1 || level > 4) {
        throw ECompressInternalError("TLZMACompressor.Create 获取无效的 CompressionLevel " +
                                     std::to_string(level));
    }
    const LevelRow& row = kLevels[level - 1];
    // The braces zero what is not set below, so there is no preset dictionary.
    lzma_options_lzma options{};
    options.dict_size = row.dictionarySize;
    options.lc = 3; // the classic encoder's literal context, position and position-state bits
    options.lp = 0;
    options.pb = 2;
    options.mode = row.mode;
    options.nice_len = row.fastBytes;
    options.mf = row.matchFinder;
    options.depth = 0; // the encoder's own choice for the match finder
    return options;
}

// The code comes out as eight hex digits: LZMA_PROG_ERROR, which is 11, as 0x0000000b.
std::string ResultCode(const char* what, lzma_ret result) {
    char text[96];
    std::snprintf(text, sizeof text, "%s，代码 0x%.8x", what, static_cast<unsigned>(result));
    return text;
}

} // namespace

TLZMACompressor::TLZMACompressor(int level)
    : options_(OptionsForLevel(level)), encoderFresh_(true), buffer_(kOutputBlockSize) {
    InitEncoder();
}

void TLZMACompressor::InitEncoder() {
    // liblzma reads the array up to the LZMA_VLI_UNKNOWN entry.
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options_}, {LZMA_VLI_UNKNOWN, nullptr}};
    const lzma_ret result = lzma_raw_encoder(stream_.Get(), filters);
    if (result == LZMA_MEM_ERROR) {
        throw std::bad_alloc();
    }
    if (result == LZMA_OPTIONS_ERROR) {
        throw ECompressInternalError("LZMA_SetProps 失败");
    }
    if (result != LZMA_OK) {
        throw ECompressInternalError(ResultCode("LZMA_Init 失败", result));
    }
}

void TLZMACompressor::Start(std::ostream& sink) {
    // The constructor's encoder serves the first stream. Later streams need a new setup, also
    // after one that was broken off.
    if (!encoderFresh_) {
        InitEncoder();
    }
    encoderFresh_ = false;
    sink_ = &sink;
    ResetBuffer();
    const auto header = EncodeLzmaHeader(options_);
    // The header is not LZMA data, so it goes into the buffer directly. Its 5 bytes leave 65531 of
    // 65536 for the encoder in the first block.
    std::copy(header.begin(), header.end(), buffer_.begin());
    stream_->next_out += header.size();
    stream_->avail_out -= header.size();
}

void TLZMACompressor::Compress(std::string_view data) {
    stream_->next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    stream_->avail_in = data.size();
    // Ends when the input is taken, not when it is written: the encoder may hold bytes back until
    // Finish. Empty data makes no lzma_code call.
    while (stream_->avail_in > 0) {
        const lzma_ret result = lzma_code(stream_.Get(), LZMA_RUN);
        if (result == LZMA_MEM_ERROR) {
            throw std::bad_alloc();
        }
        if (result != LZMA_OK) {
            throw ECompressInternalError(ResultCode("压缩: LZMA_Encode 失败", result));
        }
        // Emptying a full buffer at once gives the next lzma_code call room to write.
        if (stream_->avail_out == 0) {
            Flush();
        }
    }
}

void TLZMACompressor::Finish() {
    stream_->avail_in = 0;
    for (;;) {
        // LZMA_OK means that output is still to come, so the loop goes on; LZMA_STREAM_END means
        // that the last bytes are in the buffer.
        const lzma_ret result = lzma_code(stream_.Get(), LZMA_FINISH);
        if (result == LZMA_MEM_ERROR) {
            throw std::bad_alloc();
        }
        if (result != LZMA_OK && result != LZMA_STREAM_END) {
            throw ECompressInternalError(ResultCode("结束: LZMA_Encode 失败", result));
        }
        if (stream_->avail_out == 0 || result == LZMA_STREAM_END) {
            Flush();
        }
        if (result == LZMA_STREAM_END) {
            return;
        }
    }
}

void TLZMACompressor::Flush() {
    const std::size_t used = buffer_.size() - stream_->avail_out;
    if (used > 0) {
        sink_->write(reinterpret_cast<const char*>(buffer_.data()),
                     static_cast<std::streamsize>(used));
        // Checked after each block, so a failing sink stops the work early.
        if (!*sink_) {
            throw ECompressError("lzma: 写入压缩数据失败");
        }
    }
    ResetBuffer();
}

void TLZMACompressor::ResetBuffer() {
    stream_->next_out = buffer_.data();
    stream_->avail_out = buffer_.size();
}

} // namespace osmir
