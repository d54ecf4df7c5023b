// File to file compression and decompression in the stream format.
#include "stream/lzmafile.h"

#include "base/fileio.h"
#include "stream/lzmacompresswriter.h"
#include "stream/lzmadecompressreader.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

namespace osmir {

namespace {

// Runs compression and decompression between two files so that a failed run leaves no partial
// output. Each direction opens its input, then hands the work as a callable to WriteOrRemove,
// which creates the output, runs the callable, finishes the file and deletes it on an exception.
constexpr std::size_t kReadChunkSize = 1024 * 1024;
constexpr int kPackageLevel = 2;

void CompressOpenFile(std::ifstream& in, const std::filesystem::path& input, std::ofstream& out) {
    // The writer is told the total before any data, so the loop below has to deliver exactly this
    // many bytes.
    const auto length = static_cast<std::size_t>(std::filesystem::file_size(input));
    TLZMACompressWriter writer(kPackageLevel);
    writer.Begin(out, length);
    std::vector<char> chunk(kReadChunkSize);
    for (std::size_t remaining = length; remaining > 0;) {
        // A file of 2.5 MiB is read in steps of 1, 1 and 0.5 MiB.
        const std::size_t wanted = std::min(remaining, chunk.size());
        in.read(chunk.data(), static_cast<std::streamsize>(wanted));
        if (static_cast<std::size_t>(in.gcount()) != wanted) {
            throw EFileError("无法读取文件 \"" + input.string() + "\"");
        }
        writer.Write({chunk.data(), wanted});
        remaining -= wanted;
    }
    writer.End();
}

// Creates `output`, lets `write` fill it, and removes it again when anything failed.
void WriteOrRemove(const std::filesystem::path& output,
                   const std::function<void(std::ofstream&)>& write) {
    std::ofstream out = CreateForWriting(output);
    try {
        write(out);
        FinishWriting(out, output);
    } catch (...) {
        // Closed first because Windows does not delete an open file; the error code overload keeps
        // a failed removal from replacing the original exception.
        out.close();
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        throw;
    }
}

} // namespace

void CompressFile(const std::filesystem::path& input, const std::filesystem::path& output) {
    // When this throws, the output path has not been touched yet.
    std::ifstream in = OpenForReading(input);
    WriteOrRemove(output, [&](std::ofstream& out) { CompressOpenFile(in, input, out); });
}

void DecompressFile(const std::filesystem::path& input, const std::filesystem::path& output) {
    std::ifstream in = OpenForReading(input);
    WriteOrRemove(output, [&](std::ofstream& out) {
        TLZMADeCompressReader().DecompressStreamOrThrow(in, out);
    });
}

} // namespace osmir
