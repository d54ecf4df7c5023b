// Progress of reading or writing a package file: bytes of its text done of the text's length.
#pragma once

#include <cstddef>
#include <functional>

namespace osmir {

using TFileProgress = std::function<void(std::size_t done, std::size_t total)>;

} // namespace osmir
