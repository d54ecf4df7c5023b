// A photo for the synthetic persons: a small portrait that every picture reader decodes, brought
// to the size asked for with a comment of bytes that do not compress, like a real photo's.
#pragma once

#include <cstddef>
#include <string>

namespace osmir::synthetic {

class SyntheticRandom;

// A JPEG file of `bytes` bytes, or of the portrait's own size when that is larger.
std::string SyntheticPhoto(std::size_t bytes, SyntheticRandom& random);

} // namespace osmir::synthetic
