// The input layout of the targets that read a file either plain or compressed: the first byte's
// lowest bit chooses the form, the rest is the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace osmir::fuzz {

struct FileInput {
    bool compressed;
    std::istringstream content;
};

inline std::optional<FileInput> SplitFileInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return std::nullopt;
    }
    return FileInput{(data[0] & 1) != 0, std::istringstream(std::string(
                                             reinterpret_cast<const char*>(data) + 1, size - 1))};
}

} // namespace osmir::fuzz
