// A memory stream over a string of bytes.
#include "base/sdstringstream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace osmir {

// Read, Write and Seek share one position over one byte string, so each call carries on where the
// previous one stopped.
TsdStringStream::TsdStringStream(std::string data) : data_(std::move(data)) {}

std::size_t TsdStringStream::Read(void* buffer, std::size_t count) {
    if (position_ >= data_.size()) {
        return 0;
    }
    // The position is below the size here, so the subtraction cannot wrap: with 10 bytes, position
    // 8 and count 5, 2 bytes are copied.
    const std::size_t copied = std::min(count, data_.size() - position_);
    std::memcpy(buffer, data_.data() + position_, copied);
    position_ += copied;
    return copied;
}

std::size_t TsdStringStream::Write(const void* buffer, std::size_t count) {
    // Without this return, an empty write after a seek past the end would still extend the data.
    if (count == 0) {
        return 0;
    }
    if (position_ + count > data_.size()) {
        data_.resize(position_ + count, '\0');
    }
    std::memcpy(data_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

std::size_t TsdStringStream::Seek(long long offset, SeekOrigin origin) {
    long long base = 0;
    switch (origin) {
    case SeekOrigin::Begin:
        break;
    case SeekOrigin::Current:
        base = static_cast<long long>(position_);
        break;
    case SeekOrigin::End:
        base = static_cast<long long>(data_.size());
        break;
    }
    const long long target = base + offset;
    // Tested before the cast, which would turn a negative target into a huge position; a throw
    // leaves the position unchanged.
    if (target < 0) {
        throw std::out_of_range("stream position before the start");
    }
    position_ = static_cast<std::size_t>(target);
    return position_;
}

} // namespace osmir
