// A private copy of the built program folder for one test.
#include "support/tempprogramfolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace osmir::test {

namespace {
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "osmir-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}
} // namespace

std::filesystem::path BuiltProgramDir() {
    return OSMIR_BUILT_PROGRAM_DIR;
}

TempProgramFolder::TempProgramFolder() : dir_(MakeTempDir()) {
    for (const char* folder : {"Db", "Table", "Img"}) {
        const auto source = BuiltProgramDir() / folder;
        std::filesystem::create_directories(dir_ / folder);
        if (std::filesystem::exists(source)) {
            std::filesystem::copy(source, dir_ / folder,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
    }
    // The built folder's restore points, made when osmirctl ran on it, are not the test's.
    std::filesystem::remove_all(dir_ / "Db" / "restore");
}

TempProgramFolder::~TempProgramFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

TempDir::TempDir() : dir_(MakeTempDir()) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

} // namespace osmir::test
