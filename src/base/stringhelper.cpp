// String utilities shared by the whole program.
#include "base/stringhelper.h"

#include "base/textcodec.h"
#include "base/texthelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace osmir {

namespace {

// Converts between bytes and base64 text, makes random identifiers, and tests and cuts text. Both
// base64 directions rest on the one alphabet, which Base64Values inverts for decoding. Nothing is
// kept between calls except the random source that each thread has for itself in RandomWord.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBase64LineLength = 76;

// Sextet value of every byte, -1 for bytes outside the alphabet.
constexpr std::array<int, 256> Base64Values() {
    std::array<int, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise give a
        // negative index.
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int>(i);
    }
    return values;
}

// Appends one output character and the line break that may follow it.
void PutBase64Char(std::string& out, std::size_t& lineLength, char c) {
    out += c;
    if (++lineLength == kBase64LineLength) {
        out += "\r\n";
        lineLength = 0;
    }
}

std::uint32_t RandomWord() {
    thread_local std::random_device source;
    return source();
}

} // namespace

std::string TStringHelper::Base64Decode(std::string_view text) {
    static constexpr auto kValues = Base64Values();
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t sextets = 0;
    for (const char c : text) {
        const int value = kValues[static_cast<unsigned char>(c)];
        if (value < 0) {
            continue;
        }
        ++sextets;
        // Only the lowest bitCount bits still count; older ones drift out at the top. For "TQ==",
        // T is 19 and Q is 16, giving 1232 in 12 bits; shifted right by 4 that is 77, the byte
        // "M", and the 4 bits left over are dropped.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    if (sextets % 4 == 1) {
        throw std::invalid_argument("base64 text ends with a single dangling character");
    }
    return bytes;
}

std::string TStringHelper::Base64Encode(std::string_view bytes) {
    std::string out;
    const std::size_t chars = (bytes.size() + 2) / 3 * 4;
    out.reserve(chars + chars / kBase64LineLength * 2);
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t available = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto byte = k < available ? static_cast<unsigned char>(bytes[i + k]) : 0u;
            group = (group << 8) | byte;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // A group of n bytes yields n + 1 characters and is filled up with "=". The single
            // byte "M" is padded with zero bits to 0x4D0000 and becomes "TQ==".
            const char c = k <= available ? kBase64Alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
            PutBase64Char(out, lineLength, c);
        }
    }
    return out;
}

std::string TStringHelper::NewId() {
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = RandomWord();
        for (std::size_t k = 0; k < 4; ++k) {
            bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
        }
    }
    // Keeps the low half of the byte and sets the high half to 4, so 0xA7 becomes 0x47.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    // Forces the top two bits to 10, so the fourth group starts with 8, 9, A or B.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string id;
    id.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            id += '-';
        }
        id += kHex[bytes[i] >> 4];
        id += kHex[bytes[i] & 0x0F];
    }
    return id;
}

bool TStringHelper::IsInteger(std::string_view text) {
    // from_chars takes a minus sign but no plus sign.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // With the plus gone, from_chars would accept the rest of "+-5" as -5.
        if (text.starts_with('-')) {
            return false;
        }
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An empty text or "2147483648" sets the error, while "12a" stops before the end.
    return error == std::errc{} && stop == end;
}

bool TStringHelper::IsDigits(std::string_view text) {
    return std::ranges::all_of(TrimBlanks(text), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TStringHelper::Mid(std::string_view text, int start, int count) {
    if (count <= 0) {
        return {};
    }
    const std::size_t first = static_cast<std::size_t>(std::max(start, 1));
    const std::size_t last = first + static_cast<std::size_t>(count); // one past the range
    std::size_t gbkPosition = 1;                                      // of the next character
    std::size_t position = 0;
    std::size_t partBegin = text.size();
    std::size_t partEnd = text.size();
    while (position < text.size()) {
        const std::size_t begin = position;
        // Advances position past one whole character, so both cut points fall on character
        // boundaries.
        NextCodePoint(text, position);
        const std::size_t width = GbkByteLength(text.substr(begin, position - begin));
        // The text size stands for "not found yet". A character that begins before the range is
        // passed over even if its second byte lies inside: in "a中b" the middle one occupies 2 and
        // 3, so start 3 with count 2 yields "b".
        if (partBegin == text.size() && gbkPosition >= first) {
            partBegin = begin;
        }
        if (gbkPosition + width > last) {
            partEnd = begin;
            break;
        }
        gbkPosition += width;
    }
    // Holds when the start lies past the end of the text, and when the first character is already
    // too wide, as with "中" and a count of 1.
    if (partBegin >= partEnd) {
        return {};
    }
    return std::string(text.substr(partBegin, partEnd - partBegin));
}

} // namespace osmir
