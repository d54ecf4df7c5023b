// Writing a file under a temporary name and renaming it into place.
#include "store/replacingfile.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace osmir {

ReplacingFile::ReplacingFile(std::filesystem::path destination)
    : destination_(std::move(destination)), temporary_(destination_.string() + ".tmp"),
      file_(std::fopen(temporary_.c_str(), "wb")) {
    if (!file_) {
        throw std::runtime_error("cannot create " + temporary_.string());
    }
}

ReplacingFile::~ReplacingFile() {
    if (file_) {
        file_.reset();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void ReplacingFile::Write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
        throw std::runtime_error("cannot write " + temporary_.string());
    }
}

void ReplacingFile::Commit() {
    if (std::fclose(file_.release()) != 0) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        throw std::runtime_error("cannot write " + temporary_.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary_, destination_, error);
    if (error) {
        std::filesystem::remove(temporary_, error);
        throw std::runtime_error("cannot replace " + destination_.string());
    }
}

} // namespace osmir
