// A file written under a temporary name beside its destination and renamed over it only when
// committed, so that a failed write never destroys the file that was there.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace osmir {

class ReplacingFile {
public:
    // Throws std::runtime_error when the temporary file cannot be created.
    explicit ReplacingFile(std::filesystem::path destination);
    // Without Commit the temporary file is removed and the destination left untouched.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(std::string_view bytes);
    // Closes the file and puts it in place of the destination.
    void Commit();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    std::unique_ptr<std::FILE, Closer> file_;
};

} // namespace osmir
