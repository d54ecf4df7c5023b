// The stream decoder on liblzma's raw LZMA1 decoder.
#include "stream/lzmadecompressor.h"

#include "stream/compresserror.h"
#include "stream/lzmaformat.h"

#include <algorithm>
#include <istream>
#include <new>
#include <ostream>
#include <string_view>

namespace osmir {

namespace {

constexpr std::size_t kInputChunkSize = 64 * 1024;
constexpr std::size_t kOutputBlockSize = 64 * 1024;
// Output grows by what has arrived so far, at least by this much, at most to the count asked.
constexpr std::size_t kMinimumGrowth = 64 * 1024;
// liblzma's LZMA1 decoder takes lc + lp up to this; larger sums are valid LZMA1 but no encoder
// of ours writes them.
constexpr std::uint32_t kMaxLiteralBits = 4;

[[noreturn]] void Fail(CompressDataFault fault) {
    throw ECompressDataError(fault);
}

[[noreturn]] void FailDecoder(lzma_ret result) {
    if (result == LZMA_MEM_ERROR) {
        throw std::bad_alloc();
    }
    throw ECompressInternalError("LzmaDecode 失败 (" + std::to_string(static_cast<int>(result)) +
                                 ")");
}

} // namespace

TLZMADecompressor::TLZMADecompressor() : input_(kInputChunkSize) {}

void TLZMADecompressor::SetSource(std::istream& source) {
    source_ = &source;
    Reset();
}

void TLZMADecompressor::Reset() {
    headerRead_ = false;
    endOfInput_ = false;
    stream_->next_in = nullptr;
    stream_->avail_in = 0;
}

bool TLZMADecompressor::FillInput() {
    if (endOfInput_) {
        return false;
    }
    // Keep what the decoder has not taken yet; it is at most one header's worth.
    const std::size_t kept = stream_->avail_in;
    std::copy_n(stream_->next_in, kept, input_.begin());
    source_->read(reinterpret_cast<char*>(input_.data() + kept),
                  static_cast<std::streamsize>(input_.size() - kept));
    const auto got = static_cast<std::size_t>(source_->gcount());
    stream_->next_in = input_.data();
    stream_->avail_in = kept + got;
    endOfInput_ = got == 0;
    return got > 0;
}

void TLZMADecompressor::ReadHeader() {
    while (stream_->avail_in < kLzmaHeaderSize && FillInput()) {
    }
    if (stream_->avail_in < kLzmaHeaderSize) {
        Fail(CompressDataFault::ShortHeader);
    }
    const LzmaHeader header =
        ParseLzmaHeader({reinterpret_cast<const char*>(stream_->next_in), kLzmaHeaderSize});
    stream_->next_in += kLzmaHeaderSize;
    stream_->avail_in -= kLzmaHeaderSize;
    InitDecoder(header.properties, header.dictionarySize);
    headerRead_ = true;
}

void TLZMADecompressor::InitDecoder(std::uint8_t properties, std::uint32_t dictionarySize) {
    lzma_options_lzma options{};
    if (!DecodeLzmaProperties(properties, options) || options.lc + options.lp > kMaxLiteralBits) {
        Fail(CompressDataFault::BadProperties);
    }
    if (dictionarySize > kLzmaMaxDictionarySize) {
        Fail(CompressDataFault::DictionaryTooLarge);
    }
    options.dict_size = dictionarySize;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // liblzma leaves next_in and avail_in alone here: the input after the header stays ready.
    const lzma_ret result = lzma_raw_decoder(stream_.Get(), filters);
    if (result == LZMA_OPTIONS_ERROR) {
        Fail(CompressDataFault::BadProperties);
    }
    if (result != LZMA_OK) {
        FailDecoder(result);
    }
}

void TLZMADecompressor::DecompressInto(std::string& out, std::size_t count) {
    if (!headerRead_) {
        ReadHeader();
    }
    const std::size_t start = out.size();
    std::size_t produced = 0;
    while (produced < count) {
        const std::size_t step = std::min(count - produced, std::max(kMinimumGrowth, produced));
        out.resize(start + produced + step);
        try {
            DecodeExactly(out.data() + start + produced, step);
        } catch (...) {
            out.resize(start + produced + (step - stream_->avail_out));
            throw;
        }
        produced += step;
    }
}

void TLZMADecompressor::DecompressTo(std::ostream& out, std::size_t count) {
    if (!headerRead_) {
        ReadHeader();
    }
    outputBlock_.resize(kOutputBlockSize);
    for (std::size_t remaining = count; remaining > 0;) {
        const std::size_t step = std::min(remaining, outputBlock_.size());
        DecodeExactly(outputBlock_.data(), step);
        out.write(outputBlock_.data(), static_cast<std::streamsize>(step));
        if (!out) {
            throw ECompressError("lzma: 写入解压数据失败");
        }
        remaining -= step;
    }
}

void TLZMADecompressor::DecodeExactly(char* out, std::size_t count) {
    lzma_stream& stream = *stream_.Get();
    stream.next_out = reinterpret_cast<std::uint8_t*>(out);
    stream.avail_out = count;
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0) {
            FillInput();
        }
        const std::size_t inBefore = stream.avail_in;
        const std::size_t outBefore = stream.avail_out;
        const lzma_ret result = lzma_code(&stream, endOfInput_ ? LZMA_FINISH : LZMA_RUN);
        switch (result) {
        case LZMA_OK:
            // With all input given, a call that moves nothing will never move anything.
            if (endOfInput_ && stream.avail_in == inBefore && stream.avail_out == outBefore) {
                Fail(CompressDataFault::TooFewBytes);
            }
            break;
        case LZMA_STREAM_END: // an end marker before the announced length
        case LZMA_BUF_ERROR:  // the input ended inside the data
            if (stream.avail_out > 0) {
                Fail(CompressDataFault::TooFewBytes);
            }
            break;
        case LZMA_DATA_ERROR:
            Fail(CompressDataFault::CorruptData);
        default:
            FailDecoder(result);
        }
    }
}

} // namespace osmir
