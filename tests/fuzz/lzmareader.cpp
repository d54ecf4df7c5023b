// Fuzz target: the compressed stream reader on any bytes. Its three forms — whole into a
// string, written to a stream, piece by piece — must agree: the same data, or all failing;
// and a failed whole read must leave the string as it was.
#include "stream/compresserror.h"
#include "stream/lzmadecompressreader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace {

using osmir::TLZMADeCompressReader;

const std::string kPrefix = "kept";

std::optional<std::string> WholeForm(const std::string& input) {
    std::istringstream source(input);
    std::string dest = kPrefix;
    if (!TLZMADeCompressReader().DecompressStream(source, dest)) {
        if (dest != kPrefix) {
            std::abort(); // a failure changed the destination
        }
        return std::nullopt;
    }
    return dest.substr(kPrefix.size());
}

std::optional<std::string> WrittenForm(const std::string& input) {
    std::istringstream source(input);
    std::ostringstream dest;
    try {
        TLZMADeCompressReader().DecompressStreamOrThrow(source, dest);
    } catch (const osmir::ECompressError&) {
        return std::nullopt;
    }
    return dest.str();
}

// Pieces of growing odd sizes, so that their edges fall everywhere in the decoder's blocks.
std::optional<std::string> PiecewiseForm(const std::string& input) {
    std::istringstream source(input);
    TLZMADeCompressReader reader;
    std::string dest;
    try {
        const std::size_t length = reader.Begin(source);
        for (std::size_t piece = 1; dest.size() < length; piece = piece * 3 + 1) {
            const std::size_t before = dest.size();
            const std::size_t count = std::min(piece, length - before);
            reader.Read(dest, count);
            if (dest.size() != before + count) {
                std::abort(); // a piece came back short without a failure
            }
        }
    } catch (const osmir::ECompressError&) {
        return std::nullopt;
    }
    return dest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> whole = WholeForm(input);
    if (WrittenForm(input) != whole || PiecewiseForm(input) != whole) {
        std::abort();
    }
    return 0;
}
