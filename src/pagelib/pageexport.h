// Writing prepared pages to files, in the formats a page document's export bits offer.
#pragma once

#include "pagelib/prepareddocument.h"

#include "base/osmirerror.h"

#include <QString>

#include <optional>
#include <string_view>

namespace osmir::pagelib {

// In bit order of a page document's "export" attribute (bit 0 BMP … bit 5 RTF); PNG is offered
// only by the command line.
enum class TExportFormat { Bmp, Jpeg, Tiff, Pdf, Html, Rtf, Png };

class EPageExportError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

// "pdf", "bmp", … (lower case) to the format; none for an unknown name.
std::optional<TExportFormat> ExportFormatNamed(std::string_view name);

// Writes `document` to `path`. PDF, HTML and RTF: one file. Images: one file per page at
// 150 dpi; with more than one page the files are named base + "_" + page number (from 1) +
// suffix. Throws EPageExportError with the file's name when it cannot be written.
void ExportDocument(const TPreparedDocument& document, TExportFormat format, const QString& path);

// The two text exports, behind ExportDocument.
void ExportHtml(const TPreparedDocument& document, const QString& path);
void ExportRtf(const TPreparedDocument& document, const QString& path);

} // namespace osmir::pagelib
