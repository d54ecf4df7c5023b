// A memory stream over a string of bytes: read, written and positioned like a file.
#pragma once

#include <cstddef>
#include <string>

namespace osmir {

class TsdStringStream {
public:
    enum class SeekOrigin { Begin, Current, End };

    TsdStringStream() = default;
    // The stream holds exactly these bytes, positioned at 0.
    explicit TsdStringStream(std::string data);

    // Copies up to `count` bytes from the position on; returns how many were copied.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes at the position, overwriting and extending; a gap left by seeking past the end is
    // filled with zero bytes. Returns `count`.
    std::size_t Write(const void* buffer, std::size_t count);
    // Moves the position; the end may be passed. Throws std::out_of_range for a position
    // before the start.
    std::size_t Seek(long long offset, SeekOrigin origin);

    std::size_t Position() const { return position_; }
    std::size_t Size() const { return data_.size(); }
    // The whole content, whatever the position.
    const std::string& GetDataString() const { return data_; }

private:
    std::string data_;
    std::size_t position_ = 0;
};

} // namespace osmir
