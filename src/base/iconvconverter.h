// An owned iconv conversion descriptor.
#pragma once

#include <string>
#include <string_view>

namespace osmir {

class IconvConverter {
public:
    // Throws ETextConversionError when iconv does not know one of the encodings.
    IconvConverter(const std::string& toEncoding, const std::string& fromEncoding);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // Converts the whole input; throws ETextConversionError on an invalid or incomplete input
    // sequence or on a character the target encoding cannot hold.
    std::string Convert(std::string_view input);

    // Converts the leading complete characters of `input`, appending them to `output`, and
    // returns the number of input bytes consumed: an incomplete character at the end is left
    // for the caller to complete. Keeps the shift state between calls; throws
    // ETextConversionError on an invalid character or one the target cannot hold.
    std::size_t ConvertPart(std::string_view input, std::string& output);

private:
    // One iconv run over *in (or the flush of the shift state when in is null), appending to
    // output; false on an invalid or unconvertible character.
    bool AppendConverted(char** in, std::size_t* inLeft, std::string& output);

    void* descriptor_;
    std::string toEncoding_;
    std::string fromEncoding_;
};

} // namespace osmir
