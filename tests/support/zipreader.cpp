// Only the central directory is trusted for sizes, as writers that stream their members leave
// them out of the local headers.
#include "support/zipreader.h"

#include "base/fileio.h"

// zlib then takes its input through a pointer to const.
#define ZLIB_CONST
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace osmir::test {
namespace {

// Reads a zip file into memory and returns its members' contents by name. ReadZipMembers looks for
// the end record from the back of the file, walks the central directory it points to, and follows
// each entry to its local header and data. Little decodes the number fields with a bounds check,
// and Inflate expands deflated members. A failed check throws, so no partial map is returned.
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

// Zip numbers are little-endian, so the loop starts at the last byte: 50 4b 05 06 builds up as 06,
// 0605, 06054b, 06054b50. Widths up to 4 fit the result.
std::uint32_t Little(std::string_view bytes, std::size_t at, int width) {
    if (at + static_cast<std::size_t>(width) > bytes.size()) {
        throw std::runtime_error("zip: truncated");
    }
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::string Inflate(std::string_view compressed, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate, the form zip members have, without a zlib header or
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        throw std::runtime_error("zip: inflate cannot start");
    }
    stream.next_in = reinterpret_cast<const Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // Runs before the check so that the throw below cannot leak the stream's state.
    inflateEnd(&stream);
    // Data longer than the stated size never reaches the stream end in this buffer, and shorter
    // data leaves total_out below it.
    if (result != Z_STREAM_END || stream.total_out != size) {
        throw std::runtime_error("zip: a member does not inflate to its size");
    }
    return out;
}

} // namespace

std::map<std::string, std::string> ReadZipMembers(const std::filesystem::path& file) {
    const std::string bytes = ReadWholeFile(file);
    const std::string_view all(bytes);
    if (all.size() < kEndOfDirectorySize) {
        throw std::runtime_error("zip: too short");
    }
    // The record ends the file unless an archive comment follows it. With a 10-byte comment it is
    // found after ten steps back.
    std::size_t end = all.size() - kEndOfDirectorySize;
    while (Little(all, end, 4) != kEndOfDirectory) {
        if (end == 0) {
            throw std::runtime_error("zip: no end of the central directory");
        }
        --end;
    }
    const std::uint32_t entries = Little(all, end + 10, 2);
    std::size_t at = Little(all, end + 16, 4);
    std::map<std::string, std::string> members;
    for (std::uint32_t entry = 0; entry < entries; ++entry) {
        if (Little(all, at, 4) != kDirectoryEntry) {
            throw std::runtime_error("zip: bad central directory entry");
        }
        const auto method = static_cast<int>(Little(all, at + 10, 2));
        const std::size_t compressedSize = Little(all, at + 20, 4);
        const std::size_t size = Little(all, at + 24, 4);
        const std::size_t nameLength = Little(all, at + 28, 2);
        const std::size_t extraLength = Little(all, at + 30, 2);
        const std::size_t commentLength = Little(all, at + 32, 2);
        const std::size_t local = Little(all, at + 42, 4);
        const std::string name(all.substr(at + kDirectoryEntrySize, nameLength));
        // Moves to the next entry, 51 bytes on for a 5-byte name without extra field or comment.
        // The fields above must be read before this.
        at += kDirectoryEntrySize + nameLength + extraLength + commentLength;

        if (Little(all, local, 4) != kLocalHeader) {
            throw std::runtime_error("zip: bad local header of " + name);
        }
        // The local header's own name and extra lengths are used, as its extra field can differ
        // from the directory's.
        const std::size_t data =
            local + kLocalHeaderSize + Little(all, local + 26, 2) + Little(all, local + 28, 2);
        // Checked first because substr would silently shorten the data instead of failing.
        if (data + compressedSize > all.size()) {
            throw std::runtime_error("zip: truncated member " + name);
        }
        const std::string_view stored = all.substr(data, compressedSize);
        if (method == kStored) {
            members[name] = std::string(stored);
        } else if (method == kDeflated) {
            members[name] = Inflate(stored, size);
        } else {
            throw std::runtime_error("zip: unknown method of " + name);
        }
    }
    return members;
}

} // namespace osmir::test
