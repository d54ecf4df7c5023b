// The preview window over prepared pages, with the buttons and export formats the page
// document asks for.
#pragma once

#include "pagelib/prepareddocument.h"

#include <cstdint>

class QWidget;

namespace osmir::pagelib {

struct TPreviewOptions {
    // The page document's "button" bits (0: the default set); bit 0 print, 1 open, 2 save,
    // 3 export, 4 zoom, 5 find, 6 outline, 7 page setup, 8 tools, 9 edit, 10 navigator.
    std::uint32_t buttons = 0;
    // The "export" bits (0: every format); bit 0 BMP, 1 JPEG, 2 TIFF, 3 PDF, 4 HTML, 5 RTF.
    std::uint32_t exports = 0;
};

// Shows `document` modally over `owner` (may be null) and returns when the user closes it.
void RunPagePreview(TPreparedDocument document, const TPreviewOptions& options, QWidget* owner);

} // namespace osmir::pagelib
