// Whole-file input and output on std::fstream.
#include "base/fileio.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace osmir {

namespace {

// Reads and writes whole files in binary mode and turns failures into EFileError with the path.
// The functions that call Fail clear errno before the stream operation, so that a reason left by
// an earlier call is not reported. Writing goes through CreateForWriting, the writes and then
// FinishWriting, which checks them.
[[noreturn]] void Fail(const char* what, const std::filesystem::path& path) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    std::string message = std::string(what) + " \"" + path.string() + "\"";
    if (error != 0) {
        message += ": ";
        message += std::strerror(error);
    }
    throw EFileError(message);
}

} // namespace

std::ifstream OpenForReading(const std::filesystem::path& path) {
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Fail("无法打开文件", path);
    }
    return file;
}

std::ofstream CreateForWriting(const std::filesystem::path& path) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Fail("无法创建文件", path);
    }
    return file;
}

void FinishWriting(std::ofstream& file, const std::filesystem::path& path) {
    errno = 0;
    // Closing flushes the buffer, and a failure of an earlier write is still set on the stream, so
    // the test below covers both.
    file.close();
    if (!file) {
        Fail("无法写入文件", path);
    }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file = OpenForReading(path);
    std::string bytes;
    errno = 0;
    if (!ReadToEnd(file, bytes)) {
        Fail("无法读取文件", path);
    }
    return bytes;
}

bool ReadToEnd(std::istream& source, std::string& bytes) {
    std::array<char, 64 * 1024> chunk{};
    // The last, short read fails but still delivers bytes, hence gcount: 100000 bytes come as
    // 65536, then 34464, then 0.
    while (source.read(chunk.data(), chunk.size()) || source.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(source.gcount()));
    }
    // Reaching the end sets eofbit and failbit, so only badbit counts as an error.
    return !source.bad();
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file = CreateForWriting(path);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FinishWriting(file, path);
}

} // namespace osmir
