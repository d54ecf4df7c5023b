// Messages of the compressed stream failures.
#include "stream/compresserror.h"

namespace osmir {

ECompressDataError::ECompressDataError(CompressDataFault fault)
    : ECompressError("lzma: 压缩数据已损坏 (" + std::to_string(static_cast<int>(fault)) + ")"),
      fault_(fault) {}

ECompressInternalError::ECompressInternalError(const std::string& text)
    : ECompressError("lzma: " + text) {}

} // namespace osmir
