// The modal preview over prepared pages.
#include "pagelib/pagepreview.h"

#include "pagelib/previewwindow.h"

#include <utility>

namespace osmir::pagelib {

void RunPagePreview(TPreparedDocument document, const TPreviewOptions& options, QWidget* owner) {
    TPreviewWindow window(std::move(document), options, owner);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

} // namespace osmir::pagelib
