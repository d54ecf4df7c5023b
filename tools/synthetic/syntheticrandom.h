// The random source of the synthetic data: a seeded Mersenne twister with its own mapping to
// ranges, so that a seed gives the same data with every standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace osmir::synthetic {

class SyntheticRandom {
public:
    // One independent sequence per (seed, stream): person i uses stream i, so any person can
    // be made alone and in any order.
    SyntheticRandom(std::uint32_t seed, std::uint32_t stream);

    // 0 .. bound-1; bound must be positive.
    int Below(int bound);
    // low .. high, both included.
    int Between(int low, int high);
    bool Chance(int percent);
    // An element of a non-empty list.
    template <typename T> const T& Pick(std::span<const T> items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }
    std::string Digits(int count);
    // A person or row key: 36 characters, lower-case hexadecimal in the 8-4-4-4-12 layout.
    std::string Key();
    std::string Bytes(std::size_t count);

private:
    std::mt19937 engine_;
};

} // namespace osmir::synthetic
