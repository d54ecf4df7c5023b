// The login and system backgrounds repeat the banner's language: deep blue, thin teal arcs, a
// gold rule; the working surfaces stay light and calm.
#include "screens.h"

#include "emblem.h"
#include "icons.h"
#include "style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace osmir::artwork {
namespace {

// Paints the login background, the system background, the photo placeholder and the window icon,
// each in a function that creates its own image and returns it. The first three work from back to
// front: a gradient over the whole image, then ornaments or figures, then text, with later steps
// covering earlier ones. Positions are mostly absolute pixels chosen for the sizes below, so
// changing a size means revisiting the coordinates. DrawArcs and DrawShadow restore the painter
// state they change. Text uses Typeface, which throws if the face is missing, and the functions
// let that exception pass to the caller.
constexpr QSize kLoginSize(598, 317);
// Where the login window places its label, edit and buttons, with a margin around them.
constexpr QRectF kLoginPanel(166, 180, 306, 118);
constexpr QSize kSystemSize(1280, 720);
constexpr QSize kPhotoSize(120, 150);
constexpr int kIconSize = 64;

// Both measured and drawn by LoginBackground, so a new title recentres itself.
const QString kTitle = QStringLiteral("OSMIR 公务员登记管理系统");

// Draws whole circles; the clip or the image edge turns them into arcs. `step` must be positive or
// the loop would not advance. `to` is a limit that may not be reached: 40 to 340 by 24 ends at
// 328.
void DrawArcs(QPainter& painter, QPointF centre, int from, int to, int step, const QColor& pen) {
    painter.save();
    painter.setPen(QPen(pen, 1.0));
    painter.setBrush(Qt::NoBrush);
    for (int radius = from; radius <= to; radius += step) {
        painter.drawEllipse(centre, radius, radius);
    }
    painter.restore();
}

// A soft shadow: rounded rectangles growing outwards, each fainter.
void DrawShadow(QPainter& painter, const QRectF& box, double radius) {
    painter.save();
    painter.setPen(Qt::NoPen);
    // The layers overlap, so their alpha of 7 adds up towards the box: one layer at the outer rim,
    // six close in, about 15% cover. The shift of 2 drops the shadow, so spread 6 reaches 4 pixels
    // above the box and 8 below. The middle is filled too, so the box must be painted afterwards.
    for (int spread = 6; spread >= 1; --spread) {
        painter.setBrush(QColor(0x0C, 0x30, 0x56, 7));
        painter.drawRoundedRect(box.adjusted(-spread, -spread + 2, spread, spread + 2),
                                radius + spread, radius + spread);
    }
    painter.restore();
}

QPainterPath LoginHeader() {
    QPainterPath header(QPointF(0, 0));
    header.lineTo(kLoginSize.width(), 0);
    header.lineTo(kLoginSize.width(), 132);
    // The lower edge runs from right to left. The gold rule in LoginBackground follows the same
    // curve from left to right, 2 pixels lower, so change both together.
    header.cubicTo(430, 168, 190, 128, 0, 158);
    header.closeSubpath();
    return header;
}

} // namespace

QImage LoginBackground() {
    QImage image(kLoginSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient ground(0, 0, 0, kLoginSize.height());
    ground.setColorAt(0, colour::kPaper);
    ground.setColorAt(1, colour::kMist);
    painter.fillRect(image.rect(), ground);

    const QPainterPath header = LoginHeader();
    // The gradient ends at 160, just below the header's lowest point, 158 at the left edge.
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, colour::kNavyLight);
    sky.setColorAt(0.6, colour::kNavy);
    sky.setColorAt(1, colour::kNavyDark);
    painter.fillPath(header, sky);
    painter.save();
    // The clip sits between save and restore; left in place, it would cut off the panel and the
    // footer painted later. The circles' centre lies below the header, so just their upper parts
    // show.
    painter.setClipPath(header);
    QColor arc = colour::kTealLight;
    arc.setAlpha(46);
    DrawArcs(painter, QPointF(560, 190), 40, 340, 24, arc);
    painter.restore();

    // The gold rule along the header's lower edge.
    QPainterPath rule(QPointF(0, 160));
    rule.cubicTo(190, 130, 430, 170, kLoginSize.width(), 134);
    painter.strokePath(rule, QPen(colour::kGold, 2.5));

    // The mark and the title, centred together.
    constexpr double kEmblemRadius = 27;
    const QFont titleFont = Typeface(Face::Sans, 27, QFont::Bold);
    const double titleWidth = QFontMetrics(titleFont).horizontalAdvance(kTitle);
    // Emblem, a gap of 16 and the title are centred as one group. A title 400 wide makes 54 + 16 +
    // 400 = 470, so `left` is 64 and the text starts at 134. A title wider than 528 would push
    // `left` below zero.
    const double groupWidth = 2 * kEmblemRadius + 16 + titleWidth;
    const double left = (kLoginSize.width() - groupWidth) / 2;
    constexpr double kTitleMiddle = 66;
    DrawEmblem(painter, QPointF(left + kEmblemRadius, kTitleMiddle + 4), kEmblemRadius);
    const double textLeft = left + 2 * kEmblemRadius + 16;
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(textLeft, kTitleMiddle - 30, titleWidth + 4, 38),
                     Qt::AlignLeft | Qt::AlignBottom, kTitle);
    QFont subtitleFont = Typeface(Face::Sans, 11, QFont::Medium);
    // The painter keeps its own copy of the font, so the spacing has to be set before setFont.
    subtitleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    painter.setFont(subtitleFont);
    painter.setPen(colour::kOnDark);
    painter.drawText(QRectF(textLeft + 1, kTitleMiddle + 14, titleWidth, 18),
                     Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("CIVIL SERVANT REGISTRATION MANAGEMENT"));

    // The calm panel the window's own controls sit on.
    DrawShadow(painter, kLoginPanel, 8);
    // Comes after the shadow, whose filled middle it covers, and uses the same corner radius of 8.
    painter.setPen(QPen(colour::kRule, 1.0));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(kLoginPanel, 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::kGold);
    // A small tab 3 pixels high that straddles the panel's top edge, from 178.5 to 181.5; a radius
    // of half its height rounds the ends.
    painter.drawRoundedRect(QRectF(kLoginPanel.left() + 24, kLoginPanel.top() - 1.5, 40, 3), 1.5,
                            1.5);

    painter.setFont(Typeface(Face::Sans, 11));
    painter.setPen(colour::kInkSoft);
    // The box starts at 300, 2 pixels below the panel's bottom edge at 298.
    painter.drawText(QRectF(0, kLoginSize.height() - 17, kLoginSize.width() - 12, 14),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("人事登记 · 单机版"));

    painter.setPen(QPen(colour::kNavyDark, 1.0));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels; on whole coordinates
    // antialiasing would spread the line, and half of it would fall outside the image.
    painter.drawRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

QImage SystemBackground() {
    QImage image(kSystemSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient ground(0, 0, 0, kSystemSize.height());
    ground.setColorAt(0, colour::kPaper);
    ground.setColorAt(1, QColor(0xE6, 0xF0, 0xF5));
    painter.fillRect(image.rect(), ground);

    // The motif: the system area's gear, very faint, inside the arcs of the banner.
    QColor arc = colour::kTeal;
    // Alpha is set on a local copy, as the palette colours are shared constants.
    arc.setAlpha(22);
    DrawArcs(painter, QPointF(1080, 600), 90, 640, 34, arc);
    QColor gear = colour::kNavy;
    gear.setAlpha(16);
    // The box reaches down to 770, past the image height of 720, so the image edge cuts it.
    DrawIcon(painter, QRectF(830, 330, 440, 440), Glyph::Gear, Badge::None,
             {gear, gear, colour::kPaper});

    constexpr double kLeft = 88;
    painter.setFont(Typeface(Face::Sans, 44, QFont::Bold));
    painter.setPen(colour::kNavy);
    painter.drawText(QRectF(kLeft, 70, 600, 64), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("系统功能"));
    painter.fillRect(QRectF(kLeft + 2, 142, 56, 4), colour::kGold);
    painter.setFont(Typeface(Face::Sans, 18));
    painter.setPen(colour::kInkSoft);
    // These are the captions of the seven system buttons in main.cpp, in the same order. They are
    // painted into the picture, so a renamed command must be changed here as well.
    painter.drawText(
        QRectF(kLeft + 2, 162, 1000, 30), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral(
            "上报数据 · 接收数据 · 数据备份 · 数据恢复 · 数据初始化 · 修改密码 · 撤销操作"));
    painter.setFont(Typeface(Face::Sans, 15));
    // Only the font changes; the soft ink pen set for the line above still applies.
    painter.drawText(QRectF(kLeft + 2, 200, 1000, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("请在上方选择要执行的操作。"));
    return image;
}

QImage PhotoPlaceholder() {
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient ground(0, 0, 0, kPhotoSize.height());
    ground.setColorAt(0, QColor(0xF0, 0xF4, 0xF7));
    ground.setColorAt(1, QColor(0xDE, 0xE7, 0xEE));
    painter.fillRect(image.rect(), ground);

    const QColor figure(0xB6, 0xC5, 0xD1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(figure);
    const double middle = kPhotoSize.width() / 2.0;
    // The head spans 29 to 71 and the shoulders start at 76, which leaves a 5-pixel gap as the
    // neck line.
    painter.drawEllipse(QPointF(middle, 50), 19, 21);
    QPainterPath shoulders(QPointF(middle - 42, 116));
    shoulders.cubicTo(middle - 42, 86, middle - 24, 76, middle, 76);
    shoulders.cubicTo(middle + 24, 76, middle + 42, 86, middle + 42, 116);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);

    painter.setFont(Typeface(Face::Sans, 16, QFont::Medium));
    painter.setPen(colour::kInkSoft);
    painter.drawText(QRectF(0, 118, kPhotoSize.width(), 26), Qt::AlignCenter,
                     QStringLiteral("照片"));
    painter.setPen(QPen(colour::kRule, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

QImage WindowIcon() {
    // An alpha channel is needed for the transparent surround, and the fill is required because a
    // new QImage holds uninitialised pixels.
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Radius 31 in a 64-pixel image leaves one pixel free on each side.
    DrawEmblem(painter, QPointF(kIconSize / 2.0, kIconSize / 2.0), kIconSize / 2.0 - 1);
    return image;
}

} // namespace osmir::artwork
