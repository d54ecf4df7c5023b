// A private copy of the built program folder for one test, removed when the test ends.
#pragma once

#include "base/apppaths.h"

#include <filesystem>

namespace osmir::test {

class TempProgramFolder {
public:
    // Copies the built program folder (without its executables) into a fresh temporary folder.
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    AppPaths Paths() const { return AppPaths(dir_); }

private:
    std::filesystem::path dir_;
};

// A fresh empty temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
};

// The program folder the build assembled.
std::filesystem::path BuiltProgramDir();

} // namespace osmir::test
