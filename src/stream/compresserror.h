// Failures of the compressed stream coders: corrupt input, and failures of the coder itself.
#pragma once

#include "base/osmirerror.h"

#include <string>

namespace osmir {

class ECompressError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

// What is wrong with a compressed input; the number is part of the message.
enum class CompressDataFault {
    ShortHeader = 1,        // fewer than the 5 header bytes
    BadProperties = 3,      // the properties byte names no properties the decoder takes
    CorruptData = 5,        // the decoder met impossible data
    TooFewBytes = 6,        // the data end before the announced length
    DictionaryTooLarge = 7, // the header asks for more than 32 MiB of dictionary
};

// Corrupt or truncated compressed input.
class ECompressDataError : public ECompressError {
public:
    explicit ECompressDataError(CompressDataFault fault);
    int Code() const noexcept { return static_cast<int>(fault_); }

private:
    CompressDataFault fault_;
};

// A failure of the coding machinery, not of the data.
class ECompressInternalError : public ECompressError {
public:
    // `text` follows the "lzma: " prefix of every such message.
    explicit ECompressInternalError(const std::string& text);
};

} // namespace osmir
