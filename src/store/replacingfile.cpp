// Writing a file under a temporary name and renaming it into place.
#include "store/replacingfile.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace osmir {

// Collects the output in a sibling of the destination, "a.ini.tmp" for "a.ini", which Commit
// renames over it. Being in the same directory keeps the rename within one file system. The name
// is built from destination_, since the parameter has already been moved from.
ReplacingFile::ReplacingFile(std::filesystem::path destination)
    : destination_(std::move(destination)), temporary_(destination_.string() + ".tmp"),
      file_(temporary_, std::ios::binary | std::ios::trunc) {
    if (!file_) {
        throw std::runtime_error("cannot create " + temporary_.string());
    }
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        file_.close();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void ReplacingFile::Write(std::string_view bytes) {
    if (!file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        throw std::runtime_error("cannot write " + temporary_.string());
    }
}

void ReplacingFile::Commit() {
    // Closing writes out what is still buffered, so a full disk may show only here, before the old
    // file is replaced.
    file_.close();
    if (!file_) {
        throw std::runtime_error("cannot write " + temporary_.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary_, destination_, error);
    if (error) {
        throw std::runtime_error("cannot replace " + destination_.string());
    }
    committed_ = true;
}

} // namespace osmir
