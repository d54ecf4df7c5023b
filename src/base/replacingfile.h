// A file written under a temporary name beside its destination and renamed over it only when
// committed, so that a failed write never destroys the file that was there.
#pragma once

#include <filesystem>
#include <fstream>

namespace osmir {

class ReplacingFile {
public:
    // Throws EFileError when the temporary file cannot be created.
    explicit ReplacingFile(std::filesystem::path destination);
    // Without Commit the temporary file is removed and the destination left untouched.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::ostream& Stream() { return file_; }
    // Closes the file and puts it in place of the destination; throws EFileError when anything
    // written was lost.
    void Commit();

private:
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    std::ofstream file_;
    bool committed_ = false;
};

} // namespace osmir
