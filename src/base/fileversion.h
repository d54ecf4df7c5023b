// The version text of a program file.
#pragma once

#include <filesystem>
#include <string>

namespace osmir {

// The version compiled into this program when `file` is the running executable (through any
// link or relative path); empty for every other file and for a file that does not exist.
std::string GetFileVersion(const std::filesystem::path& file);

} // namespace osmir
