// The compressed stream format: round trips, header bytes, streams of other encoders, and a
// decoder that meets hostile input with its data error codes.
#include "stream/compresserror.h"
#include "stream/lzmacompressor.h"
#include "stream/lzmacompresswriter.h"
#include "stream/lzmadecompressor.h"
#include "stream/lzmadecompressreader.h"
#include "support/samplepayload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lzma.h>

#include <random>
#include <sstream>
#include <stdexcept>

namespace osmir {
namespace {

using test::RandomBytes;
using test::XmlLikePayload;

// Checks that the stream writer and reader agree with each other, with data made directly by
// liblzma, and with fixed error codes. A stream is a properties byte, a four-byte little-endian
// dictionary size and LZMA data, whose decoded form starts with a four-byte length. Compress and
// Decompress take the normal path through writer and reader. RawStream goes below the writer, so a
// test can supply a false length, and FaultOf turns a data error into the number the tables
// compare.
std::string Le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    // The lowest byte goes first whatever the host's byte order: 32768 is 0x8000 and becomes 00 80
    // 00 00.
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::string Compress(std::string_view data, int level = 2) {
    std::ostringstream out;
    TLZMACompressWriter(level).CompressStreamOrThrow(data, out);
    return out.str();
}

// Header and LZMA data of exactly `payload`, which need not start with its true length.
std::string RawStream(std::string_view payload, int level = 1) {
    std::ostringstream out;
    TLZMACompressor compressor(level);
    compressor.Start(out);
    compressor.Compress(payload);
    compressor.Finish();
    return out.str();
}

std::string Decompress(std::string_view stream, TLZMADeCompressReader& reader) {
    std::istringstream in{std::string(stream)};
    std::string out;
    reader.DecompressStreamOrThrow(in, out);
    return out;
}

std::string Decompress(std::string_view stream) {
    TLZMADeCompressReader reader;
    return Decompress(stream, reader);
}

// The data error code the stream fails with, 0 when it decodes.
int FaultOf(std::string_view stream) {
    // Only data errors are turned into a code; another exception type passes through and fails the
    // calling test.
    try {
        Decompress(stream);
        return 0;
    } catch (const ECompressDataError& error) {
        return error.Code();
    }
}

std::string WithDictionarySize(std::string stream, std::uint32_t size) {
    // Bytes 1 to 4 lie between the properties byte and the data. Four bytes replace four, so the
    // data keeps its place.
    return stream.replace(1, 4, Le32(size));
}

TEST(LzmaStream, RoundTripsAtEveryLevelWithOneReader) {
    // The set spans nothing, a single byte, well compressible text and noise that hardly shrinks.
    const std::string payloads[] = {"", "a", XmlLikePayload(300 * 1024), RandomBytes(70 * 1024)};
    TLZMADeCompressReader reader; // reused across dictionary sizes and streams
    for (int level = 1; level <= 4; ++level) {
        for (const auto& payload : payloads) {
            EXPECT_EQ(Decompress(Compress(payload, level), reader), payload)
                << "level " << level << ", " << payload.size() << " bytes";
        }
    }
}

TEST(LzmaStream, HeaderCarriesPropertiesAndDictionarySizeOfTheLevel) {
    const struct {
        int level;
        std::uint32_t dictionarySize;
    } levels[] = {{1, 32768}, {2, 2097152}, {3, 8388608}, {4, 33554432}};
    for (const auto& row : levels) {
        const std::string stream = Compress("x", row.level);
        // 0x5D is 93, which is (2 * 5 + 0) * 9 + 3, so pb is 2, lp is 0 and lc is 3 at each level.
        EXPECT_EQ(stream.substr(0, 5), "\x5D" + Le32(row.dictionarySize)) << row.level;
    }
    EXPECT_THROW(TLZMACompressWriter(0), ECompressInternalError);
    EXPECT_THROW(TLZMACompressWriter(5), ECompressInternalError);
}

TEST(LzmaStream, EmptySourceDecodesToAZeroLengthAndAddsNothing) {
    const std::string stream = Compress("");
    std::istringstream in(stream);
    TLZMADecompressor decompressor;
    decompressor.SetSource(in);
    std::string decoded;
    // Reads the length prefix itself: an empty source still yields four decoded bytes, all zero.
    decompressor.DecompressInto(decoded, 4);
    EXPECT_EQ(decoded, std::string(4, '\0'));

    std::istringstream again(stream);
    std::string dest = "kept";
    // Success with an empty result leaves the text already in dest, so the return value is what
    // tells it from a failure.
    EXPECT_TRUE(TLZMADeCompressReader().DecompressStream(again, dest));
    EXPECT_EQ(dest, "kept");
}

TEST(LzmaStream, IncrementalWriterMatchesTheWholeSourceAndHoldsToItsLength) {
    const std::string payload = XmlLikePayload(200 * 1024);
    TLZMACompressWriter writer(2);
    std::ostringstream out;
    writer.Begin(out, payload.size());
    // 204800 bytes make 29 pieces of 7000 and a last one of 1800, which substr shortens by itself.
    for (std::size_t at = 0; at < payload.size(); at += 7000) {
        writer.Write(std::string_view(payload).substr(at, 7000));
    }
    writer.End();
    EXPECT_EQ(out.str(), Compress(payload));

    std::ostringstream ignored;
    writer.Begin(ignored, 3);
    // Four bytes exceed the announced three. The refused piece must not count, or the two bytes
    // written next would be refused as well.
    EXPECT_THROW(writer.Write("four"), std::logic_error);
    writer.Write("ab");
    // Two of three announced bytes have arrived, so ending here would leave a false length in the
    // stream.
    EXPECT_THROW(writer.End(), std::logic_error);
    // 2^31 is one more than a signed 32-bit length can hold; the reader takes such a prefix as
    // negative.
    EXPECT_THROW(writer.Begin(ignored, std::size_t{1} << 31), ECompressError);
}

TEST(LzmaStream, StreamWithoutEndMarkerDecodes) {
    const std::string payload = Le32(5) + "hello";
    lzma_options_lzma options{};
    // lzma_lzma_preset returns true on failure, hence the inverted check.
    ASSERT_FALSE(lzma_lzma_preset(&options, 1));
    // This filter, unlike plain LZMA1, can leave out the end marker, so the reader has to know
    // from the length prefix that five bytes complete the text. LZMA_VLI_UNKNOWN closes the filter
    // list.
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::string data(256, '\0');
    std::size_t written = 0;
    ASSERT_EQ(lzma_raw_buffer_encode(filters, nullptr,
                                     reinterpret_cast<const std::uint8_t*>(payload.data()),
                                     payload.size(), reinterpret_cast<std::uint8_t*>(data.data()),
                                     &written, data.size()),
              LZMA_OK);
    // Cuts off the unused zero bytes of the 256-byte buffer, so that nothing follows the encoded
    // data.
    data.resize(written);
    const std::string header =
        std::string(1, static_cast<char>((options.pb * 5 + options.lp) * 9 + options.lc)) +
        Le32(options.dict_size);
    EXPECT_EQ(Decompress(header + data), "hello");
}

TEST(LzmaStream, BytesAfterTheStreamAreIgnored) {
    using namespace std::string_literals;
    const std::string stream = Compress("payload");
    // The s suffix keeps the zero byte and what follows it; as a plain literal the text would end
    // there.
    EXPECT_EQ(Decompress(stream + "trailing garbage \xFF\x00\x01"s), "payload");
    EXPECT_EQ(Decompress(stream + Compress("second")), "payload");
}

TEST(LzmaStream, HostileInputFailsWithItsCode) {
    const std::string valid = Compress("some text to decode");
    // Most rows damage one part of the valid stream. 0xE1 is 225, one above the largest properties
    // byte (4 * 5 + 4) * 9 + 8 = 224. 0x0D is 13 = 1 * 9 + 4, so lp is 1 and lc is 4, a sum of 5.
    // Code 0 marks the dictionary size that is still accepted, which pins the limit at exactly 32
    // MiB.
    const struct {
        const char* what;
        std::string stream;
        int code;
    } cases[] = {
        {"empty file", "", 1},
        {"short header", valid.substr(0, 4), 1},
        {"properties byte out of range", "\xE1" + valid.substr(1), 3},
        {"lc + lp above 4", "\x0D" + valid.substr(1), 3},
        {"64 MiB dictionary", WithDictionarySize(valid, 64U << 20), 7},
        {"dictionary one above 32 MiB", WithDictionarySize(valid, (32U << 20) + 1), 7},
        {"32 MiB dictionary is allowed", WithDictionarySize(valid, 32U << 20), 0},
        {"length prefix larger than the data", RawStream(Le32(100) + "only this"), 6},
        {"length prefix without data", RawStream(Le32(0x7FFFFFFF)), 6},
        {"negative length", RawStream(Le32(0x80000000) + "x"), 5},
        {"stream cut short", valid.substr(0, valid.size() / 2), 6},
        {"header only", valid.substr(0, 5), 6},
        {"range coder must start with zero", valid.substr(0, 5) + "\x01" + valid.substr(6), 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaultOf(c.stream), c.code) << c.what;
    }
    // Twelve bytes are the five of the header and seven of data, so the failure comes while
    // decoding, and dest must still keep its old text.
    std::istringstream corrupt(valid.substr(0, 12));
    std::string dest = "before";
    EXPECT_FALSE(TLZMADeCompressReader().DecompressStream(corrupt, dest));
    EXPECT_EQ(dest, "before");
}

TEST(LzmaStream, ClaimedLengthReservesNoMemoryTheInputDoesNotFill) {
    const std::string stream = RawStream(Le32(0x7FFFFFFF));
    ASSERT_LE(stream.size(), 20U);
    std::istringstream in(stream);
    TLZMADecompressor decompressor;
    decompressor.SetSource(in);
    std::string out;
    // Takes the four length bytes off the stream first, so that the next call asks for the claimed
    // data.
    decompressor.DecompressInto(out, 4);
    out.clear();
    try {
        decompressor.DecompressInto(out, 0x7FFFFFFF);
        FAIL() << "a stream without its data decoded";
    } catch (const ECompressDataError& error) {
        EXPECT_EQ(error.Code(), 6);
    }
    EXPECT_TRUE(out.empty());
    // The stream claims nearly 2 GiB. A capacity below 1 MiB shows that the buffer was not
    // reserved from the claim.
    EXPECT_LT(out.capacity(), std::size_t{1} << 20);
}

TEST(LzmaStream, MutatedStreamsFailOnlyWithDataErrors) {
    const std::string original = Compress(XmlLikePayload(6000));
    // A fixed seed gives the same mutations on each run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    // One reader serves all the rounds, so it also has to recover after a stream that failed.
    TLZMADeCompressReader reader;
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string stream = original;
        // Gives a position from 0 to size - 1; the lower bound of 1 avoids a division by zero for
        // an empty range.
        const auto at = [&](std::size_t size) { return random() % std::max<std::size_t>(size, 1); };
        switch (round % 4) {
        case 0: // a few flipped bits anywhere, the header included
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
                const auto bit = static_cast<char>(1U << (random() % 8));
                char& byte = stream[at(stream.size())];
                byte = static_cast<char>(byte ^ bit);
            }
            break;
        case 1: // cut anywhere
            stream.resize(at(stream.size()));
            break;
        case 2: // random bytes inserted into the data
            // The offset of 5 keeps the header intact, so these rounds get past its checks and
            // into the data.
            stream.insert(5 + at(stream.size() - 5), RandomBytes(1 + at(64), random()));
            break;
        default: // random bytes after a header
            stream = stream.substr(0, 5) + RandomBytes(1 + at(2000), random());
            break;
        }
        std::istringstream in(stream);
        std::string out;
        try {
            reader.DecompressStreamOrThrow(in, out);
            ++decoded;
        } catch (const ECompressDataError&) {
            EXPECT_TRUE(out.empty());
        }
    }
    // Some mutated streams may still decode, for instance when the same bit is flipped twice, so
    // no exact count is expected.
    EXPECT_LT(decoded, 3000); // the mutations did reach the decoder
}

} // namespace
} // namespace osmir
