// What the exported entries do, behind their C interface: a page document shown in the preview
// after its page sets are prepared, or written to a file.
#pragma once

#include "pagelib/pagepreview.h"
#include "pagelib/prepareddocument.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace osmir::pagelib {

// Shows prepared pages; RunPagePreview in the library, a recorder in tests.
using TPreviewRunner =
    std::function<void(TPreparedDocument document, const TPreviewOptions& options, QWidget* owner)>;

// Reads the page document `xml`, prepares its page sets (with the progress form over `owner`
// while there are page sets, Cancel ending the preparation) and unless cancelled hands the
// pages to `preview`. 0: shown, or cancelled; 1: the document or its template could not be
// read. Other failures are exceptions.
int ShowPageDocument(std::string_view xml, QWidget* owner, const TPreviewRunner& preview);

// Reads the page document `xml`, prepares every page set and writes the pages to `path` in the
// format named `format` ("pdf", "png", …). False with the reason in `error` when the document
// cannot be read or the format is unknown; a file that cannot be written is an exception.
bool RenderPageDocument(std::string_view xml, const QString& path, std::string_view format,
                        std::string& error);

} // namespace osmir::pagelib
