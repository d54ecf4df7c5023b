// Drawing prepared pages with QPainter: the one renderer behind the preview, the printer, PDF
// and the image exports.
#pragma once

#include "pagelib/prepareddocument.h"

#include <QFont>
#include <QPageLayout>

#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace osmir::pagelib {

// Text is drawn in a coordinate system of its own, twentieths of a point, with fonts sized in
// those units: the glyphs then have the same physical size on every device whatever its
// resolution, and text measured once (PageFont with QFontMetricsF, times kMmPerFontUnit) has
// the same width on screen, on paper and in every export.
inline constexpr qreal kFontUnitsPerPoint = 20.0;
inline constexpr qreal kMmPerFontUnit = 25.4 / 72.0 / kFontUnitsPerPoint;

// The font that draws `face`, sized in font units (see above).
QFont PageFont(const TFontSpec& face);

// Width of `text` drawn in `face`, in millimetres.
qreal TextWidthMm(const TFontSpec& face, const QString& text);

// The area that `run` of `item` covers on the page, from the ascent to the descent, in
// millimetres.
QRectF RunBounds(const TTextItem& item, const TTextRun& run);

// The device layout that prints `page` at its own size: its paper, its orientation, no margins
// (the page places everything itself).
QPageLayout PageLayoutOf(const TPreparedPage& page);

// Draws `page` scaled into `target` (the painter's device coordinates).
void PaintPage(QPainter& painter, const TPreparedPage& page, const QRectF& target);

// Draws every page of `document` onto a paged device (a QPrinter or a QPdfWriter), one device
// page per prepared page, each at the device's full paper size.
void PaintDocument(const TPreparedDocument& document, QPagedPaintDevice& device);

// Draws the pages `pages` (indexes from 0, in the order given; those out of range left out) of
// `document` onto a printer as its page layout is set (the paper, orientation and margins the
// user chose). A page whose own margins lie within the printer's printable area is printed at its
// own size from the paper's corner, so that a form keeps its measures; any other page is fitted
// into the printable area with its proportion kept, centred, never enlarged.
// False when nothing could be drawn because the device refused to start (a printer that is not
// there, a file that cannot be written).
bool PaintDocumentInLayout(const TPreparedDocument& document, QPagedPaintDevice& device,
                           const std::vector<int>& pages);

} // namespace osmir::pagelib
