// Text conversions between UTF-8 and the legacy Chinese encodings; GBK byte lengths.
#include "base/textcodec.h"

#include "base/asciicase.h"
#include "base/iconvconverter.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace osmir {

namespace {

// Encodings whose text is read as GB18030, its superset, so that nothing is lost.
bool IsGbFamily(const std::string& upperName) {
    return upperName == "GBK" || upperName == "GB2312" || upperName == "GB18030" ||
           upperName == "CP936" || upperName == "EUC-CN" || upperName == "X-GBK";
}

// The name in upper case when it has the form XML gives encoding names: a letter, then letters,
// digits, ".", "_" and "-". iconv takes more (it drops characters it does not expect and reads
// "//" suffixes as options, some of which replace characters by "?"), so any other name is
// refused rather than guessed at.
std::string CheckedUpperName(std::string_view encoding) {
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const bool wellFormed =
        !encoding.empty() && isLetter(encoding.front()) &&
        std::all_of(encoding.begin(), encoding.end(), [&isLetter](char c) {
            return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        });
    if (!wellFormed) {
        throw ETextConversionError("unknown text encoding: \"" + std::string(encoding) + "\"");
    }
    return UpperAscii(encoding);
}

// Whether the charset writes the characters of XML markup as their ASCII bytes. A document's
// declaration is read before its encoding is known, so a document in a charset that does not
// (UTF-7, UTF-16, EBCDIC) could not be read, nor one written in it read back. A name iconv does
// not know passes here: opening the converter reports it.
bool KeepsXmlMarkup(const std::string& charset) {
    static std::mutex mutex;
    static std::map<std::string, bool, std::less<>> known;
    const std::lock_guard lock(mutex);
    if (const auto found = known.find(charset); found != known.end()) {
        return found->second;
    }
    static constexpr std::string_view kMarkup =
        "<?xml version=\"1.0\" encoding='x'?><!-- -->&#38;&lt;[]/:;._- \t\r\n"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::optional<IconvConverter> converter;
    try {
        converter.emplace(charset, "UTF-8");
    } catch (const ETextConversionError&) {
        return true;
    }
    bool keeps = false;
    try {
        keeps = converter->Convert(kMarkup) == kMarkup;
    } catch (const ETextConversionError&) {
        keeps = false; // a markup character it cannot hold at all
    }
    known.emplace(charset, keeps);
    return keeps;
}

// The charset, unless XML markup would not be ASCII in it.
std::string RequireXmlMarkupKept(std::string charset) {
    if (!KeepsXmlMarkup(charset)) {
        throw ETextConversionError("unsupported text encoding: \"" + charset +
                                   "\" (XML markup would not be ASCII in it)");
    }
    return charset;
}

int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

char32_t NextCodePoint(std::string_view utf8, std::size_t& position) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(utf8[position]);
    const int length = SequenceLength(lead);
    if (length == 0 || position + static_cast<std::size_t>(length) > utf8.size()) {
        ++position;
        return kReplacement;
    }
    if (length == 1) {
        ++position;
        return lead;
    }
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[position + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return kReplacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++position;
        return kReplacement;
    }
    position += static_cast<std::size_t>(length);
    return code;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t position = 0;
    while (position < bytes.size()) {
        const std::size_t start = position;
        const char32_t code = NextCodePoint(bytes, position);
        // A real U+FFFD takes three bytes; a replacement for an invalid byte consumes one.
        if (code == 0xFFFD && position - start != 3) {
            return false;
        }
    }
    return true;
}

std::size_t GbkByteLength(std::string_view utf8) {
    std::size_t length = 0;
    std::size_t position = 0;
    while (position < utf8.size()) {
        const std::size_t start = position;
        const char32_t code = NextCodePoint(utf8, position);
        const bool invalidByte = code == 0xFFFD && position - start != 3;
        length += (code < 0x80 || invalidByte) ? 1 : 2;
    }
    return length;
}

std::string Utf8ToGbk(std::string_view utf8) {
    return Utf8ToEncoding(utf8, "GBK");
}

std::string GbkToUtf8(std::string_view gbk) {
    return EncodingToUtf8(gbk, "GB18030");
}

bool IsUtf8EncodingName(std::string_view encoding) {
    const std::string upper = UpperAscii(encoding);
    return upper == "UTF-8" || upper == "UTF8";
}

std::string CharsetForReading(std::string_view encoding) {
    const std::string upper = CheckedUpperName(encoding);
    return RequireXmlMarkupKept(IsGbFamily(upper) ? std::string("GB18030") : upper);
}

std::string CharsetForWriting(std::string_view encoding) {
    const std::string upper = CheckedUpperName(encoding);
    return RequireXmlMarkupKept(upper == "X-GBK" ? std::string("GBK") : upper);
}

std::string EncodingToUtf8(std::string_view bytes, std::string_view encoding) {
    if (IsUtf8EncodingName(encoding)) {
        if (!IsValidUtf8(bytes)) {
            throw ETextConversionError("text is not valid UTF-8");
        }
        return std::string(bytes);
    }
    IconvConverter converter("UTF-8", CharsetForReading(encoding));
    return converter.Convert(bytes);
}

std::string Utf8ToEncoding(std::string_view utf8, std::string_view encoding) {
    if (IsUtf8EncodingName(encoding)) {
        if (!IsValidUtf8(utf8)) {
            throw ETextConversionError("text is not valid UTF-8");
        }
        return std::string(utf8);
    }
    IconvConverter converter(CharsetForWriting(encoding), "UTF-8");
    return converter.Convert(utf8);
}

} // namespace osmir
