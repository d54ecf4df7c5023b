// The mark, drawn in units of its radius so that it reads the same at every size.
#include "emblem.h"

#include "style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <array>

namespace osmir::artwork {

void DrawEmblem(QPainter& painter, QPointF centre, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    // From here on one unit is the radius and the origin is the centre; translating first keeps
    // the centre in the caller's coordinates. Pen widths scale as well. The radius must be above
    // zero.
    painter.scale(radius, radius);
    painter.setPen(Qt::NoPen);

    QLinearGradient ring(0, -1, 0, 1);
    ring.setColorAt(0, colour::kGoldLight);
    ring.setColorAt(1, colour::kGold);
    painter.setBrush(ring);
    painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);

    QLinearGradient disk(0, -0.9, 0, 0.9);
    disk.setColorAt(0, colour::kNavyLight);
    disk.setColorAt(1, colour::kNavyDark);
    painter.setBrush(disk);
    // The disk covers the gold circle up to 0.88, so a ring 0.12 wide stays visible: 4.8 pixels at
    // the banner's radius of 40.
    painter.drawEllipse(QPointF(0, 0), 0.88, 0.88);

    QColor inner = colour::kTealLight;
    inner.setAlpha(170);
    // A width of 0.03 gives a line of 1.2 pixels at radius 40; a width of 1 would be as thick as
    // the radius.
    painter.setPen(QPen(inner, 0.03));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), 0.79, 0.79);

    // The hall: pediment, architrave, four columns, two steps.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The y axis points down, so the roof's peak has the smallest y.
    const std::array<QPointF, 3> pediment = {QPointF(-0.50, -0.13), QPointF(0.0, -0.47),
                                             QPointF(0.50, -0.13)};
    painter.drawPolygon(pediment.data(), static_cast<int>(pediment.size()));
    painter.drawRect(QRectF(-0.47, -0.10, 0.94, 0.07));
    for (const double x : {-0.36, -0.12, 0.12, 0.36}) {
        painter.drawRect(QRectF(x - 0.05, -0.01, 0.10, 0.36));
    }
    painter.drawRect(QRectF(-0.50, 0.38, 1.00, 0.06));
    painter.drawRect(QRectF(-0.57, 0.47, 1.14, 0.06));

    painter.setBrush(colour::kGold);
    // The dot lies near the triangle's centre of gravity, (-0.13 - 0.47 - 0.13) / 3 = -0.243, and
    // is painted after the white it sits on.
    painter.drawEllipse(QPointF(0, -0.245), 0.065, 0.065);
    painter.restore();
}

} // namespace osmir::artwork
