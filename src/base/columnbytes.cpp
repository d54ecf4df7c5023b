// Text as bytes that count the columns of the printed form.
#include "base/columnbytes.h"

#include "base/textcodec.h"

#include <algorithm>
#include <set>
#include <utility>

namespace osmir {

namespace {

constexpr std::string_view kCodePage = "GB18030";

// The length of the GB18030 character at `at`: one for ASCII, four when the second byte is a
// digit, else two. A broken character at the end counts what is left of it.
std::size_t CharacterLength(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x81 || lead == 0xFF || at + 1 == bytes.size()) {
        return 1;
    }
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    const std::size_t length = second >= 0x30 && second <= 0x39 ? 4 : 2;
    return std::min(length, bytes.size() - at);
}

// The codes of the user-defined area AAA1..AFFE in order, skipping those the text uses.
class StandInCodes {
public:
    explicit StandInCodes(std::set<std::string> used) : used_(std::move(used)) {}

    // Empty when the area is used up.
    std::string Next() {
        for (; lead_ <= 0xAF; ++lead_, trail_ = 0xA1) {
            for (; trail_ <= 0xFE; ++trail_) {
                std::string code{static_cast<char>(lead_), static_cast<char>(trail_)};
                if (!used_.contains(code)) {
                    ++trail_;
                    return code;
                }
            }
        }
        return {};
    }

private:
    std::set<std::string> used_;
    unsigned lead_ = 0xAA;
    unsigned trail_ = 0xA1;
};

} // namespace

TColumnBytes::TColumnBytes(std::string_view utf8) {
    const std::string encoded = Utf8ToEncoding(utf8, kCodePage);
    std::set<std::string> used;
    for (std::size_t at = 0; at < encoded.size(); at += CharacterLength(encoded, at)) {
        if (CharacterLength(encoded, at) == 2) {
            used.insert(encoded.substr(at, 2));
        }
    }
    StandInCodes codes(std::move(used));
    std::map<std::string, std::string, std::less<>> standIns; // GB18030 bytes -> stand-in
    for (std::size_t at = 0; at < encoded.size();) {
        const std::size_t length = CharacterLength(encoded, at);
        std::string character = encoded.substr(at, length);
        at += length;
        if (length == 4) {
            auto [entry, added] = standIns.try_emplace(character);
            if (added) {
                entry->second = codes.Next();
            }
            if (!entry->second.empty()) {
                character = entry->second;
            }
        }
        bytes_ += character;
    }
    for (const auto& [character, standIn] : standIns) {
        if (!standIn.empty()) {
            characters_.emplace(standIn, character);
        }
    }
}

std::string TColumnBytes::ToUtf8(std::string_view bytes) const {
    std::string encoded;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = CharacterLength(bytes, at);
        const std::string_view character = bytes.substr(at, length);
        const auto standIn = length == 2 ? characters_.find(character) : characters_.end();
        encoded += standIn == characters_.end() ? character : std::string_view(standIn->second);
        at += length;
    }
    return EncodingToUtf8(encoded, kCodePage);
}

} // namespace osmir
