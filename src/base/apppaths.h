// The program folder and every file path of the program derived from it.
#pragma once

#include <filesystem>
#include <string>

namespace osmir {

class AppPaths {
public:
    explicit AppPaths(std::filesystem::path programDir);

    // The folder of the running executable.
    static AppPaths FromExecutable();

    const std::filesystem::path& ProgramDir() const { return programDir_; }
    std::filesystem::path DbDir() const;
    std::filesystem::path TableDir() const;
    std::filesystem::path ImgDir() const;

    std::filesystem::path DatabaseFile() const;         // Db/osmir.db
    std::filesystem::path FieldDefinitionsFile() const; // Db/xxvq.xml
    std::filesystem::path CodeTableFile() const;        // Db/encode.db
    std::filesystem::path GridTemplateFile() const;     // Table/gwy.cll

private:
    std::filesystem::path programDir_;
};

// The absolute path of the running executable.
std::filesystem::path ExecutablePath();

} // namespace osmir
