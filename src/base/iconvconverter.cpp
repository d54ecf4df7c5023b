// An owned iconv conversion descriptor.
#include "base/iconvconverter.h"

#include "base/textcodec.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace osmir {

namespace {
iconv_t Handle(void* descriptor) {
    return static_cast<iconv_t>(descriptor);
}
// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's error value
const auto kInvalidDescriptor = reinterpret_cast<iconv_t>(-1);
// " at byte N", and for UTF-8 input also the character, so that a user can find it.
std::string DescribeCharacterAt(std::string_view input, std::size_t offset, bool utf8Input) {
    std::string description = " at byte " + std::to_string(offset);
    std::size_t end = offset;
    const char32_t character = offset < input.size() ? NextCodePoint(input, end) : 0xFFFD;
    if (utf8Input && !(character == 0xFFFD && end - offset != 3)) {
        char code[16];
        std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(character));
        description += code;
    }
    return description;
}

} // namespace

IconvConverter::IconvConverter(const std::string& toEncoding, const std::string& fromEncoding)
    : descriptor_(iconv_open(toEncoding.c_str(), fromEncoding.c_str())), toEncoding_(toEncoding),
      fromEncoding_(fromEncoding) {
    if (Handle(descriptor_) == kInvalidDescriptor) {
        throw ETextConversionError("unknown text encoding: " + fromEncoding + " to " + toEncoding);
    }
}

IconvConverter::~IconvConverter() {
    iconv_close(Handle(descriptor_));
}

std::string IconvConverter::Convert(std::string_view input) {
    iconv(Handle(descriptor_), nullptr, nullptr, nullptr, nullptr);
    std::string output;
    output.reserve(input.size() * 2 + 16);
    const std::size_t consumed = ConvertPart(input, output);
    if (consumed != input.size()) {
        throw ETextConversionError("incomplete text in " + fromEncoding_ + " to " + toEncoding_ +
                                   " at byte " + std::to_string(consumed));
    }
    // Return to the initial shift state, which may write closing bytes.
    AppendConverted(nullptr, nullptr, output);
    return output;
}

std::size_t IconvConverter::ConvertPart(std::string_view input, std::string& output) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): iconv does not write the input
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    if (inLeft != 0 && !AppendConverted(&in, &inLeft, output)) {
        const std::size_t offset = input.size() - inLeft;
        throw ETextConversionError(
            "text cannot be converted from " + fromEncoding_ + " to " + toEncoding_ +
            DescribeCharacterAt(input, offset, IsUtf8EncodingName(fromEncoding_)));
    }
    return input.size() - inLeft;
}

bool IconvConverter::AppendConverted(char** in, std::size_t* inLeft, std::string& output) {
    // Room for the worst case of the Chinese encodings (one byte to three), grown on demand by
    // what is left, never by doubling a long output.
    const auto room = [inLeft] { return (inLeft == nullptr ? 0 : *inLeft * 2) + 16; };
    std::size_t written = output.size();
    output.resize(written + room());
    while (true) {
        char* out = output.data() + written;
        std::size_t outLeft = output.size() - written;
        const std::size_t result = iconv(Handle(descriptor_), in, inLeft, &out, &outLeft);
        written = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            output.resize(written + room());
            continue;
        }
        output.resize(written);
        return errno == EINVAL; // an incomplete character at the end is left unconsumed
    }
    output.resize(written);
    return true;
}

} // namespace osmir
