// Writing a file under a temporary name and renaming it into place.
#include "base/replacingfile.h"

#include "base/fileio.h"

#include <string>
#include <system_error>

namespace osmir {

// Output goes to a sibling file with ".tmp" appended, and only a successful Commit turns it into
// the destination; otherwise the destructor deletes it.
ReplacingFile::ReplacingFile(std::filesystem::path destination)
    : destination_(std::move(destination)), temporary_(destination_.string() + ".tmp"),
      file_(temporary_, std::ios::binary | std::ios::trunc) {
    if (!file_) {
        throw EFileError("无法创建文件 \"" + temporary_.string() + "\"");
    }
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        file_.close();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void ReplacingFile::Commit() {
    file_.close();
    // Closing flushes what is still buffered, and stream errors stick, so this one test also
    // catches earlier failed writes before the destination is touched.
    if (!file_) {
        throw EFileError("无法写入文件 \"" + temporary_.string() + "\"");
    }
    std::error_code error;
    std::filesystem::rename(temporary_, destination_, error);
    if (error) {
        throw EFileError("无法写入文件 \"" + destination_.string() + "\"");
    }
    committed_ = true;
}

} // namespace osmir
