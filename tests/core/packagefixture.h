// Package documents for the model's tests: the schema fixture, with sections added as needed.
#pragma once

#include "model/psnstru.h"
#include "support/tempprogramfolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace osmir::test {

inline std::filesystem::path SchemaFixture() {
    return std::filesystem::path(OSMIR_TEST_DATA_DIR) / "package_schema.xml";
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::ifstream(file, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The schema fixture's text with `sections` added as the root's last children.
inline std::string PackageWith(std::string_view sections) {
    std::string text = ReadBytes(SchemaFixture());
    text.insert(text.rfind("</xml>"), sections);
    return text;
}

// Loads the bytes of a package file into `document`, through a file in `dir`.
inline void LoadBytes(TPsnStru& document, const TempDir& dir, std::string_view bytes) {
    const auto file = dir / "loaded.xml";
    WriteBytes(file, bytes);
    document.LoadFromFile(file, PackageForm::Plain);
}

// Saves `document` uncompressed and returns the file's bytes.
inline std::string SavedBytes(TPsnStru& document, const TempDir& dir, std::string_view type = "B") {
    const auto file = dir / "saved.xml";
    document.SaveToFile(file, type, PackageForm::Plain);
    return ReadBytes(file);
}

} // namespace osmir::test
