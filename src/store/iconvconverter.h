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

private:
    void* descriptor_;
    std::string toEncoding_;
    std::string fromEncoding_;
};

} // namespace osmir
