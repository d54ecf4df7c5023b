// Reads the members of a zip file (stored or deflated), as workbooks are made of.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace osmir::test {

// Every member by its name, uncompressed. Throws std::runtime_error for a file that is not a
// zip file this reader understands.
std::map<std::string, std::string> ReadZipMembers(const std::filesystem::path& file);

} // namespace osmir::test
