// Drawing prepared pages with QPainter, the same on every device: the page is laid out in
// millimetres and mapped onto the target, text in font units of its own, so that only the
// device's resolution differs between the screen, the printer, PDF and an image.
#include "pagelib/pagepainter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace osmir::pagelib {

namespace {

constexpr qreal kMmPerInch = 25.4;

// A line thinner than one device pixel is drawn one pixel wide, so that a thin rule stays
// visible on a screen at a small zoom; on paper and in PDF a pixel is far finer than any rule.
QPen RulePen(const QPainter& painter, qreal widthMm) {
    const qreal pixelsPerMm = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const qreal onePixelMm = pixelsPerMm > 0.0 ? 1.0 / pixelsPerMm : 0.0;
    QPen pen(Qt::black, std::max(widthMm, onePixelMm), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    return pen;
}

void DrawText(QPainter& painter, const TTextItem& item) {
    if (item.runs.empty()) {
        return;
    }
    painter.setFont(PageFont(item.font));
    painter.setPen(Qt::black);
    for (const TTextRun& run : item.runs) {
        painter.save();
        painter.translate(run.origin);
        painter.scale(kMmPerFontUnit, kMmPerFontUnit);
        painter.drawText(QPointF(0.0, 0.0), run.text);
        painter.restore();
    }
}

void DrawLine(QPainter& painter, const TLineItem& item) {
    painter.setPen(RulePen(painter, item.penWidth));
    painter.drawLine(item.line);
}

void DrawRect(QPainter& painter, const TRectItem& item) {
    if (item.fill.isValid()) {
        painter.fillRect(item.box, item.fill);
    }
    if (item.penWidth > 0.0) {
        painter.setPen(RulePen(painter, item.penWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.box);
    }
}

// On a raster device a picture much larger than its box is reduced with a filter first: the
// painter's own smoothing is bilinear and would alias. Printers and PDF get the picture itself.
void DrawPicture(QPainter& painter, const TPictureItem& item) {
    if (item.image.isNull() || item.box.isEmpty()) {
        return;
    }
    const bool raster =
        painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
    if (raster) {
        const QSize devicePixels = painter.deviceTransform().mapRect(item.box).size().toSize();
        if (devicePixels.width() > 0 && devicePixels.height() > 0 &&
            (devicePixels.width() < item.image.width() ||
             devicePixels.height() < item.image.height())) {
            painter.drawImage(item.box, item.image.scaled(devicePixels, Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
            return;
        }
    }
    painter.drawImage(item.box, item.image);
}

struct ItemPainter {
    QPainter& painter;
    void operator()(const TTextItem& item) const { DrawText(painter, item); }
    void operator()(const TLineItem& item) const { DrawLine(painter, item); }
    void operator()(const TRectItem& item) const { DrawRect(painter, item); }
    void operator()(const TPictureItem& item) const { DrawPicture(painter, item); }
};

// The whole paper of `page` in the device's pixels.
QRectF PaperInPixels(const QPaintDevice& device, const TPreparedPage& page) {
    return {0.0, 0.0, page.paperSize.width() * device.logicalDpiX() / kMmPerInch,
            page.paperSize.height() * device.logicalDpiY() / kMmPerInch};
}

// Where `page` goes on a printer whose printable area is `printable` (millimetres on its paper),
// in the painter's coordinates, which start at the printable area's corner. A page whose own
// printable area (inside its margins) lies within the printer's is printed at its own size from
// the paper's corner, so that a form keeps its measures; any other page is fitted into the
// printable area with its proportion, centred, never enlarged.
QRectF PlaceOnPrinter(const TPreparedPage& page, const QRectF& printable) {
    const QRectF content = QRectF(QPointF(0.0, 0.0), page.paperSize).marginsRemoved(page.margins);
    if (printable.contains(content)) {
        return {-printable.topLeft(), page.paperSize};
    }
    const qreal scale = std::min({1.0, printable.width() / page.paperSize.width(),
                                  printable.height() / page.paperSize.height()});
    const QSizeF size = page.paperSize * scale;
    return {QPointF((printable.width() - size.width()) / 2.0,
                    (printable.height() - size.height()) / 2.0),
            size};
}

} // namespace

QPageLayout PageLayoutOf(const TPreparedPage& page) {
    const QSizeF paper = page.paperSize;
    const bool landscape = paper.width() > paper.height();
    const QSizeF portrait = landscape ? paper.transposed() : paper;
    return {QPageSize(portrait, QPageSize::Millimeter),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
            QPageLayout::Millimeter};
}

QFont PageFont(const TFontSpec& face) {
    QFont font(face.family);
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(face.pointSize * kFontUnitsPerPoint))));
    font.setBold(face.bold);
    // Outlines without hinting: the advances are then the face's own, the same on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    return font;
}

qreal TextWidthMm(const TFontSpec& face, const QString& text) {
    return QFontMetricsF(PageFont(face)).horizontalAdvance(text) * kMmPerFontUnit;
}

QRectF RunBounds(const TTextItem& item, const TTextRun& run) {
    const QFontMetricsF metrics(PageFont(item.font));
    const qreal ascent = metrics.ascent() * kMmPerFontUnit;
    const qreal descent = metrics.descent() * kMmPerFontUnit;
    const qreal width = metrics.horizontalAdvance(run.text) * kMmPerFontUnit;
    return {run.origin.x(), run.origin.y() - ascent, width, ascent + descent};
}

void PaintPage(QPainter& painter, const TPreparedPage& page, const QRectF& target) {
    if (page.paperSize.isEmpty() || target.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.paperSize.width(),
                  target.height() / page.paperSize.height());
    const ItemPainter draw{painter};
    for (const TPageItem& item : page.items) {
        std::visit(draw, item);
    }
    painter.restore();
}

void PaintDocument(const TPreparedDocument& document, QPagedPaintDevice& device) {
    if (document.pages.empty()) {
        return;
    }
    device.setPageLayout(PageLayoutOf(document.pages.front()));
    QPainter painter(&device);
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
        const TPreparedPage& page = document.pages[index];
        if (index > 0) {
            // A printer that cannot change its paper in the middle of a job keeps the first
            // page's layout; the page is then drawn at its own size from the corner.
            device.setPageLayout(PageLayoutOf(page));
            device.newPage();
        }
        PaintPage(painter, page, PaperInPixels(device, page));
    }
}

bool PaintDocumentInLayout(const TPreparedDocument& document, QPagedPaintDevice& device,
                           const std::vector<int>& pages) {
    std::vector<const TPreparedPage*> drawn;
    for (const int index : pages) {
        if (index >= 0 && static_cast<std::size_t>(index) < document.pages.size()) {
            drawn.push_back(&document.pages[static_cast<std::size_t>(index)]);
        }
    }
    if (drawn.empty()) {
        return true;
    }
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Millimeter);
    const qreal pixelsPerMmX = device.logicalDpiX() / kMmPerInch;
    const qreal pixelsPerMmY = device.logicalDpiY() / kMmPerInch;
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    for (std::size_t index = 0; index < drawn.size(); ++index) {
        if (index > 0) {
            device.newPage();
        }
        const TPreparedPage& page = *drawn[index];
        // In the painter's coordinates (from the printable area's corner), millimetres.
        const QRectF placed = PlaceOnPrinter(page, printable);
        const QRectF target(placed.x() * pixelsPerMmX, placed.y() * pixelsPerMmY,
                            placed.width() * pixelsPerMmX, placed.height() * pixelsPerMmY);
        PaintPage(painter, page, target);
    }
    return painter.end();
}

} // namespace osmir::pagelib
