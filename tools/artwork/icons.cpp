// The icon shapes, each a path on the 24-unit grid.
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <numbers>

namespace osmir::artwork {
namespace {

// All shapes here use coordinates from 0 to 24. DrawIcon alone turns them into pixels by scaling
// the painter, so stroke widths and badge sizes are in grid units too.
constexpr double kGrid = 24.0;
constexpr double kStroke = 1.8;
constexpr QPointF kBadgeCentre{18.0, 18.0};
// The badge reaches 18 + 5.6 = 23.6, just inside the grid, and leaves space around symbols whose
// arms are 2.9 long.
constexpr double kBadgeRadius = 5.6;

QPainterPath Line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath Polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    for (const QPointF& point : points) {
        // The first point has to be a moveTo, since a lineTo on an empty path would start at the
        // origin and add a stray line. An empty list gives an empty path.
        if (path.elementCount() == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

// Two strokes meeting at `tip`, for a line that arrives there heading `degrees` (Qt's angles:
// anticlockwise from three o'clock).
QPainterPath ArrowHead(QPointF tip, double degrees, double size) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const auto barb = [&](double offset) {
        // Adding pi turns the heading round, so the barbs point back along the line, 0.7 radians
        // to either side. For a tip at (20.9, 18), heading 0 and size 2.4, they end near (19.1,
        // 16.5) and (19.1, 19.5). The sine is subtracted because y grows downwards.
        const double angle = radians + std::numbers::pi + offset;
        return QPointF(tip.x() + size * std::cos(angle), tip.y() - size * std::sin(angle));
    };
    return Polyline({barb(0.7), tip, barb(-0.7)});
}

QPainterPath PersonPath(QPointF head, double headRadius, double left, double right, double top,
                        double bottom) {
    QPainterPath path;
    path.addEllipse(head, headRadius, headRadius);
    const double middle = (left + right) / 2;
    // The body's sides leave the bottom edge vertically and bend inwards below its top. For the
    // Person glyph, with top 13.2 and bottom 20.5, the outer control points lie at 13.2 + 3.3 =
    // 16.5.
    const double shoulder = (bottom - top) * 0.45;
    // moveTo begins a new subpath, so no line joins the head to the body; closeSubpath then draws
    // the bottom edge.
    path.moveTo(left, bottom);
    path.cubicTo(left, top + shoulder, middle - (right - left) * 0.28, top, middle, top);
    path.cubicTo(middle + (right - left) * 0.28, top, right, top + shoulder, right, bottom);
    path.closeSubpath();
    return path;
}

QPainterPath GearPath() {
    constexpr int kTeeth = 8;
    constexpr double kOuter = 9.8;
    constexpr double kRoot = 7.3;
    const QPointF centre(12, 12);
    const auto at = [&](double radius, double degrees) {
        const double radians = degrees * std::numbers::pi / 180.0;
        return QPointF(centre.x() + radius * std::cos(radians),
                       centre.y() - radius * std::sin(radians));
    };
    QPainterPath path;
    for (int i = 0; i < kTeeth; ++i) {
        // The teeth are 45 degrees apart. The first is centred on 22.5: it leaves the root circle
        // at 9.5 degrees, is flat from 15 to 30 on the outer circle and returns at 35.5. The next
        // begins at 54.5, and the straight line between them is the gap.
        const double middle = 360.0 * i / kTeeth + 22.5;
        const QPointF rootBefore = at(kRoot, middle - 13);
        if (i == 0) {
            path.moveTo(rootBefore);
        } else {
            path.lineTo(rootBefore);
        }
        path.lineTo(at(kOuter, middle - 7.5));
        path.lineTo(at(kOuter, middle + 7.5));
        path.lineTo(at(kRoot, middle + 13));
    }
    // Closing joins the last tooth to the first. The hub is added afterwards as a separate circle.
    path.closeSubpath();
    path.addEllipse(centre, 3.2, 3.2);
    return path;
}

QPainterPath GlyphPath(Glyph glyph) {
    QPainterPath path;
    // DrawIcon strokes these paths without filling them, so shapes inside one another stay visible
    // as outlines. A glyph without a case here would give an empty path and draw nothing.
    switch (glyph) {
    case Glyph::IdCard:
        path.addRoundedRect(QRectF(2, 4.5, 20, 15), 2.2, 2.2);
        path.addPath(PersonPath({8, 9.6}, 2.1, 4.6, 11.4, 12.8, 16.4));
        path.addPath(Line({14, 9.5}, {19, 9.5}));
        path.addPath(Line({14, 12.5}, {19, 12.5}));
        path.addPath(Line({14, 15.5}, {17.5, 15.5}));
        break;
    case Glyph::Person:
        path.addPath(PersonPath({12, 7.5}, 3.8, 4.5, 19.5, 13.2, 20.5));
        break;
    case Glyph::OrgChart:
        path.addRoundedRect(QRectF(8.5, 2.5, 7, 5.5), 1, 1);
        path.addPath(Line({12, 8}, {12, 11.5}));
        path.addPath(Polyline({{5.5, 15}, {5.5, 11.5}, {18.5, 11.5}, {18.5, 15}}));
        path.addRoundedRect(QRectF(2.5, 15, 6, 5.5), 1, 1);
        path.addRoundedRect(QRectF(15.5, 15, 6, 5.5), 1, 1);
        break;
    case Glyph::Gear:
        path = GearPath();
        break;
    case Glyph::Sheet:
        path.addRoundedRect(QRectF(3.5, 3, 17, 18), 2, 2);
        path.addPath(Line({3.5, 8.5}, {20.5, 8.5}));
        path.addPath(Line({3.5, 13}, {20.5, 13}));
        path.addPath(Line({3.5, 17.2}, {20.5, 17.2}));
        path.addPath(Line({9.5, 3}, {9.5, 21}));
        break;
    case Glyph::Document:
        path.addPath(Polyline({{5, 3}, {14.5, 3}, {19, 7.5}, {19, 21}, {5, 21}, {5, 3}}));
        path.addPath(Polyline({{14.5, 3}, {14.5, 7.5}, {19, 7.5}}));
        path.addPath(Line({8, 11}, {16, 11}));
        path.addPath(Line({8, 14.5}, {16, 14.5}));
        path.addPath(Line({8, 18}, {12.5, 18}));
        break;
    case Glyph::Database: {
        const QRectF top(4.5, 2.8, 15, 5.6);
        path.addEllipse(top);
        path.addPath(Line({4.5, 5.6}, {4.5, 18.4}));
        path.addPath(Line({19.5, 5.6}, {19.5, 18.4}));
        // Each band is the lower half of the lid's ellipse moved down, by 2.8 for the first. It
        // starts at the left, at 180 degrees, and a positive sweep takes it anticlockwise through
        // the bottom. Without arcMoveTo, arcTo would first draw a line from the path's current
        // point.
        for (const double y : {7.2, 11.6, 15.6}) {
            QPainterPath band;
            band.arcMoveTo(top.translated(0, y - 4.4), 180);
            band.arcTo(top.translated(0, y - 4.4), 180, 180);
            path.addPath(band);
        }
        break;
    }
    case Glyph::Padlock:
        path.addRoundedRect(QRectF(4.5, 10.5, 15, 10.5), 2, 2);
        path.moveTo(8, 10.5);
        path.lineTo(8, 7.5);
        // The negative sweep goes clockwise from (8, 7.5) over the top to (16, 7.5), exactly where
        // the two straight sides of the shackle meet the arc.
        path.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
        path.lineTo(16, 10.5);
        path.addPath(Line({12, 14.5}, {12, 17.5}));
        break;
    }
    return path;
}

QPainterPath BadgeSymbol(Badge badge) {
    const double x = kBadgeCentre.x();
    const double y = kBadgeCentre.y();
    // The reach of most symbols from the badge's centre; with round stroke ends they still stay
    // inside the radius of 5.6.
    constexpr double r = 2.9;
    QPainterPath path;
    switch (badge) {
    case Badge::None:
        break;
    case Badge::Plus:
        path.addPath(Line({x - r, y}, {x + r, y}));
        path.addPath(Line({x, y - r}, {x, y + r}));
        break;
    case Badge::Minus:
        path.addPath(Line({x - r, y}, {x + r, y}));
        break;
    case Badge::Pen:
        path.addPath(Line({x - r + 0.4, y + r - 0.4}, {x + r - 0.4, y - r + 0.4}));
        path.addPath(Line({x - r + 0.2, y + r - 0.2}, {x - r + 1.6, y + r - 0.2}));
        break;
    case Badge::ArrowOut:
        path.addPath(Line({x - r, y}, {x + r, y}));
        // The angle given to ArrowHead must match the direction in which the line arrives: 0
        // right, 90 up, 180 left, 270 down.
        path.addPath(ArrowHead({x + r, y}, 0, 2.4));
        break;
    case Badge::ArrowIn:
        path.addPath(Line({x + r, y}, {x - r, y}));
        path.addPath(ArrowHead({x - r, y}, 180, 2.4));
        break;
    case Badge::ArrowUp:
        path.addPath(Line({x, y + r}, {x, y - r}));
        path.addPath(ArrowHead({x, y - r}, 90, 2.4));
        break;
    case Badge::ArrowDown:
        path.addPath(Line({x, y - r}, {x, y + r}));
        path.addPath(ArrowHead({x, y + r}, 270, 2.4));
        break;
    case Badge::Check:
        path.addPath(Polyline({{x - 2.7, y + 0.2}, {x - 0.7, y + 2.2}, {x + 2.8, y - 2.0}}));
        break;
    case Badge::Undo:
        path.moveTo(x + 2.6, y + 2.8);
        // The second control point has the same y as the end point, so the curve arrives heading
        // straight left, which is what the 180 of its arrow head expects.
        path.cubicTo(x + 2.6, y - 1.2, x + 0.4, y - 2.2, x - 2.6, y - 2.2);
        path.addPath(ArrowHead({x - 2.6, y - 2.2}, 180, 2.2));
        break;
    case Badge::Refresh: {
        const QRectF ring(x - 2.8, y - 2.8, 5.6, 5.6);
        // The arc is built in a path of its own so that its end point and direction can be asked
        // for. It runs anticlockwise from 70 degrees through 290 to three o'clock, leaving a gap
        // of 70 degrees, and its head points upwards there.
        QPainterPath arc;
        arc.arcMoveTo(ring, 70);
        arc.arcTo(ring, 70, 290);
        path.addPath(arc);
        path.addPath(ArrowHead(arc.pointAtPercent(1.0), arc.angleAtPercent(1.0), 2.0));
        break;
    }
    }
    return path;
}

QPen StrokePen(const QColor& colour, double width) {
    QPen pen(colour, width);
    // Round ends and joins make separately added lines meet without notches, for instance at the
    // tip of an arrow.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

void DrawIcon(QPainter& painter, const QRectF& box, Glyph glyph, Badge badge,
              const IconColours& colours) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Translation comes before scaling, so the box's corner is taken in the caller's units. A box
    // of 34 pixels scales by about 1.42 and turns the stroke of 1.8 into 2.55 pixels. A box that
    // is not square stretches the icon.
    painter.scale(box.width() / kGrid, box.height() / kGrid);

    painter.setPen(StrokePen(colours.line, kStroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GlyphPath(glyph));
    // The glyph's path is only stroked, so the round part of the keyhole has to be filled
    // separately, over the top of its slot.
    if (glyph == Glyph::Padlock) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.line);
        painter.drawEllipse(QPointF(12, 14.3), 1.5, 1.5);
    }

    if (badge != Badge::None) {
        painter.setPen(Qt::NoPen);
        // The order matters: a disc in the face colour first wipes out the glyph's lines and
        // leaves a rim 1.3 wide, then the coloured disc goes on it, and the white symbol last. The
        // face colour has to match what lies behind the icon, or the rim shows as a ring.
        painter.setBrush(colours.face);
        painter.drawEllipse(kBadgeCentre, kBadgeRadius + 1.3, kBadgeRadius + 1.3);
        painter.setBrush(colours.badge);
        painter.drawEllipse(kBadgeCentre, kBadgeRadius, kBadgeRadius);
        painter.setPen(StrokePen(Qt::white, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(BadgeSymbol(badge));
    }
    painter.restore();
}

} // namespace osmir::artwork
