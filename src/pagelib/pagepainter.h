// Drawing prepared pages with QPainter: the one renderer behind the preview, the printer, PDF
// and the image exports.
#pragma once

#include "pagelib/prepareddocument.h"

class QPainter;
class QPagedPaintDevice;

namespace osmir::pagelib {

// Draws `page` scaled into `target` (the painter's device coordinates).
void PaintPage(QPainter& painter, const TPreparedPage& page, const QRectF& target);

// Draws every page of `document` onto a paged device (a QPrinter or a QPdfWriter), one device
// page per prepared page, each at the device's full paper size.
void PaintDocument(const TPreparedDocument& document, QPagedPaintDevice& device);

} // namespace osmir::pagelib
