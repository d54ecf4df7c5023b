// Whole files in the compressed stream format at level 2, as the command-line tool and the
// benchmarks use them.
#pragma once

#include <filesystem>

namespace osmir {

// Both work piece by piece, never holding a whole file, and remove the output when they fail.
// They throw EFileError or ECompressError.
void CompressFile(const std::filesystem::path& input, const std::filesystem::path& output);
void DecompressFile(const std::filesystem::path& input, const std::filesystem::path& output);

} // namespace osmir
