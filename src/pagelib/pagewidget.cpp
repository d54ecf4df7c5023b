// One page in the preview.
#include "pagelib/pagewidget.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace osmir::pagelib {

namespace {

// Paints one prepared page: the page image comes from the shared cache at the screen's real pixel
// size, and the marked areas and a frame go on top. Setting the scale or the marks asks for a
// repaint.
const QColor kHighlight(255, 200, 0, 110);
const QColor kFrame(96, 96, 96);

} // namespace

TPageWidget::TPageWidget(int index, const TPreparedPage& page, TPageImageCache& cache,
                         QWidget* parent)
    : QWidget(parent), index_(index), page_(page), cache_(cache) {
    setObjectName(QStringLiteral("pnlPage%1").arg(index + 1));
    // Qt no longer clears the background first, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetScale(1.0);
}

void TPageWidget::SetScale(qreal pixelsPerMm) {
    pixelsPerMm_ = pixelsPerMm;
    setFixedSize(static_cast<int>(std::lround(page_.paperSize.width() * pixelsPerMm)),
                 static_cast<int>(std::lround(page_.paperSize.height() * pixelsPerMm)));
    update();
}

void TPageWidget::SetHighlight(std::vector<QRectF> areas) {
    highlight_ = std::move(areas);
    update();
}

QPointF TPageWidget::ToWidget(const QPointF& pointMm) const {
    // Uses the rounded widget size, not the exact scale, so that marks stay in line with the image
    // stretched over that size.
    return {pointMm.x() * width() / page_.paperSize.width(),
            pointMm.y() * height() / page_.paperSize.height()};
}

void TPageWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // Device pixels: a width of 300 at a ratio of 1.5 asks for 450.
    const QSize pixels(static_cast<int>(std::lround(width() * ratio)),
                       static_cast<int>(std::lround(height() * ratio)));
    painter.drawPixmap(0, 0, cache_.Image(index_, page_, pixels, ratio));
    for (const QRectF& area : highlight_) {
        painter.fillRect(QRectF(ToWidget(area.topLeft()), ToWidget(area.bottomRight())),
                         kHighlight);
    }
    painter.setPen(kFrame);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the last
    // column and row need the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace osmir::pagelib
