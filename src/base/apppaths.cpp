// The program folder and every file path of the program derived from it.
#include "base/apppaths.h"

#include <utility>

namespace osmir {

// Keeps one folder and joins fixed names to it, building each path anew at every call; nothing
// here checks that a path exists or creates it. FromExecutable takes the folder from
// ExecutablePath.
AppPaths::AppPaths(std::filesystem::path programDir) : programDir_(std::move(programDir)) {}

AppPaths AppPaths::FromExecutable() {
    return AppPaths(ExecutablePath().parent_path());
}

std::filesystem::path AppPaths::DbDir() const {
    return programDir_ / "Db";
}
std::filesystem::path AppPaths::TableDir() const {
    return programDir_ / "Table";
}
std::filesystem::path AppPaths::ImgDir() const {
    return programDir_ / "Img";
}

std::filesystem::path AppPaths::DatabaseFile() const {
    return DbDir() / "osmir.db";
}
std::filesystem::path AppPaths::FieldDefinitionsFile() const {
    return DbDir() / "xxvq.xml";
}
std::filesystem::path AppPaths::CodeTableFile() const {
    return DbDir() / "encode.db";
}
std::filesystem::path AppPaths::GridTemplateFile() const {
    return TableDir() / "gwy.cll";
}

std::filesystem::path ExecutablePath() {
    std::error_code error;
    // The error_code form reports a failed read in `error` instead of throwing.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // The last part is cut off by FromExecutable's parent_path(), so this fallback makes the
        // working directory the program folder.
        return std::filesystem::current_path() / "osmir";
    }
    return path;
}

} // namespace osmir
