// The random source of the synthetic data.
#include "syntheticrandom.h"

#include <stdexcept>

namespace osmir::synthetic {

namespace {

// The same seed and stream repeat the same sequence, and the seed_seq mixes them so that
// neighbouring streams start from very different states.
std::mt19937 SeededEngine(std::uint32_t seed, std::uint32_t stream) {
    std::seed_seq sequence{seed, stream, 0x6f736d69u};
    return std::mt19937(sequence);
}

} // namespace

SyntheticRandom::SyntheticRandom(std::uint32_t seed, std::uint32_t stream)
    : engine_(SeededEngine(seed, stream)) {}

int SyntheticRandom::Below(int bound) {
    if (bound <= 0) {
        throw std::invalid_argument("SyntheticRandom::Below needs a positive bound");
    }
    // 64 bits of randomness over a bound below 2^31: the bias is far below anything visible.
    const std::uint64_t wide = (std::uint64_t{engine_()} << 32) | engine_();
    return static_cast<int>(wide % static_cast<std::uint64_t>(bound));
}

// Both ends are included: Between(3, 5) adds Below(3), which is 0 to 2, to 3. A high just under
// low makes the bound 0, so Below throws.
int SyntheticRandom::Between(int low, int high) {
    return low + Below(high - low + 1);
}

// Below(100) gives 0 to 99, so 0 percent never succeeds and 100 always does.
bool SyntheticRandom::Chance(int percent) {
    return Below(100) < percent;
}

std::string SyntheticRandom::Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
        digits += static_cast<char>('0' + Below(10));
    }
    return digits;
}

std::string SyntheticRandom::Key() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 36; ++i) {
        // Hyphens use no randomness; the other 32 places form groups of 8-4-4-4-12 hex digits.
        key += (i == 8 || i == 13 || i == 18 || i == 23) ? '-' : kHex[Below(16)];
    }
    return key;
}

std::string SyntheticRandom::Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        // Each byte takes a whole engine step and keeps its low eight bits.
        byte = static_cast<char>(engine_() & 0xFFu);
    }
    return bytes;
}

} // namespace osmir::synthetic
