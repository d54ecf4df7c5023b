// Opening, reading and writing whole files, with failures that name the file.
#pragma once

#include "base/osmirerror.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace osmir {

class EFileError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

// Binary streams; throw EFileError when the file cannot be opened or created.
std::ifstream OpenForReading(const std::filesystem::path& path);
std::ofstream CreateForWriting(const std::filesystem::path& path); // truncates
// Flushes and closes a stream from CreateForWriting; throws EFileError when anything
// written to it was lost.
void FinishWriting(std::ofstream& file, const std::filesystem::path& path);

std::string ReadWholeFile(const std::filesystem::path& path);
// Appends the bytes from the stream's position to its end; false when reading failed.
bool ReadToEnd(std::istream& source, std::string& bytes);
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace osmir
