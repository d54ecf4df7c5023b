// Package documents as files: plain XML text, or that text compressed as one stream.
#pragma once

#include "model/fileprogress.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace osmir {

class PackageFile {
public:
    // The file's XML text converted to UTF-8 from its declared encoding; decompressed first
    // when `compressed`. A compressed file reports its progress, block by block.
    static std::string ReadText(const std::filesystem::path& fileName, bool compressed,
                                const TFileProgress& progress = nullptr);

    // Writes the document without indentation in its declared encoding, compressed when
    // `compressed`; the file is replaced only when the whole document was written. A
    // compressed file reports its progress, block by block.
    static void WriteDocument(const pugi::xml_document& document,
                              const std::filesystem::path& fileName, bool compressed,
                              const TFileProgress& progress = nullptr);

private:
    static std::string ReadPlain(const std::filesystem::path& fileName);
    static std::string ReadCompressed(const std::filesystem::path& fileName,
                                      const TFileProgress& progress);
    static void WritePlain(const pugi::xml_document& document,
                           const std::filesystem::path& fileName);
    static void WriteCompressed(const pugi::xml_document& document,
                                const std::filesystem::path& fileName,
                                const TFileProgress& progress);
};

} // namespace osmir
