// The version text of a program file: only the program's own file carries one, the version
// the build compiled in.
#include "base/fileversion.h"

#include "base/apppaths.h"
#include "version.h"

#include <system_error>

namespace osmir {

std::string GetFileVersion(const std::filesystem::path& file) {
    std::error_code error;
    const auto canonical = std::filesystem::canonical(file, error);
    if (error) {
        return {};
    }
    const auto executable = std::filesystem::canonical(ExecutablePath(), error);
    if (error || canonical != executable) {
        return {};
    }
    return kProgramVersion;
}

} // namespace osmir
