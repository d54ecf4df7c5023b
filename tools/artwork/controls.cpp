// Command buttons and tree node images.
#include "controls.h"

#include "style.h"

#include <QPainter>

#include <array>

namespace osmir::artwork {
namespace {

constexpr QSize kButtonSize(104, 40);
constexpr int kTreeImageSize = 16;

QImage NewTransparent(QSize size) {
    // The fill clears the undefined pixels of the new image; what the rounded shapes do not cover
    // stays transparent.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The colours that depend on the button's state. faceBottom serves twice: it ends the gradient and
// also forms the rim around the icon's badge.
struct ButtonLook {
    QColor faceTop;
    QColor faceBottom;
    QColor border;
    QColor icon;
};

ButtonLook LookOf(ButtonState state) {
    if (state == ButtonState::Hot) {
        return {QColor(0xF1, 0xFA, 0xFB), QColor(0xCF, 0xEA, 0xEE), colour::kTeal, colour::kTeal};
    }
    // Any state other than Hot gets this look, so a new state would look like Up until it has a
    // branch of its own.
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0xE6, 0xEF, 0xF5), colour::kRule, colour::kNavyLight};
}

} // namespace

QImage CommandButton(const CommandButtonContent& content, ButtonState state) {
    const ButtonLook look = LookOf(state);
    QImage image = NewTransparent(kButtonSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The face runs from 0.5 to 103.5 across and from 0.5 to 38.5 down. The half pixels keep the
    // border sharp, and the extra pixel at the bottom leaves room for the shadow, which ends at
    // 39.5.
    const QRectF face = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    // A one-pixel shadow under the face.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x0C, 0x30, 0x56, 40));
    painter.drawRoundedRect(face.translated(0, 1.0), 6, 6);
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    fill.setColorAt(0, look.faceTop);
    fill.setColorAt(1, look.faceBottom);
    painter.setBrush(fill);
    painter.setPen(QPen(look.border, 1.0));
    painter.drawRoundedRect(face, 6, 6);
    if (state == ButtonState::Hot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour::kGold);
        // The bar starts 10 pixels in from each side, clear of the corners with their radius of 6,
        // and is painted after the face, which would otherwise hide it.
        painter.drawRoundedRect(QRectF(face.left() + 10, face.bottom() - 3, face.width() - 20, 2),
                                1, 1);
    }

    constexpr double kIcon = 24;
    constexpr double kIconLeft = 7;
    const QColor badge = content.destroysData ? colour::kBrick : colour::kGold;
    // The icon is centred on the face and not on the whole image: (38 - 24) / 2 + 0.5 puts its top
    // at 7.5. The badge sits low in the icon, so the gradient's lower colour is passed for the rim
    // around it.
    DrawIcon(painter, QRectF(kIconLeft, (face.height() - kIcon) / 2 + 0.5, kIcon, kIcon),
             content.glyph, content.badge, {look.icon, badge, look.faceBottom});

    // The box begins at x = 34, 3 pixels after the icon, and is 66.5 wide, so it ends 3 pixels
    // before the face's right edge. The caption's font is fitted to this same width.
    const QRectF textBox(kIconLeft + kIcon + 3, face.top(), face.right() - kIconLeft - kIcon - 6,
                         face.height());
    const QFont font =
        FittingTypeface(Face::Sans, 13, QFont::Medium, content.caption, textBox.width());
    painter.setFont(font);
    painter.setPen(colour::kInk);
    painter.drawText(textBox, Qt::AlignCenter, content.caption);
    return image;
}

QImage TreeNodeImage(TreeNodeKind kind, bool selected) {
    QImage image = NewTransparent(QSize(kTreeImageSize, kTreeImageSize));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Selection changes only the two colours, never the shape, so the image does not jump when a
    // node is selected.
    const QColor body = selected ? colour::kGold : colour::kNavyLight;
    const QColor detail = selected ? colour::kNavyDark : colour::kTealLight;
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);

    if (kind == TreeNodeKind::Unit) {
        // A legal-person unit: a columned hall, like the program's mark.
        const std::array<QPointF, 3> roof = {QPointF(1, 6), QPointF(8, 1.2), QPointF(15, 6)};
        painter.drawPolygon(roof.data(), static_cast<int>(roof.size()));
        painter.drawRect(QRectF(1.5, 12.5, 13, 2.2));
        for (const double x : {2.6, 6.6, 10.6}) {
            painter.drawRect(QRectF(x, 6.8, 2.8, 5.7));
        }
        painter.setBrush(detail);
        painter.drawEllipse(QPointF(8, 4.3), 1.1, 1.1);
        return image;
    }

    // An organisation group: a head box over two member boxes, joined.
    painter.drawRoundedRect(QRectF(4.5, 1, 7, 5), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(0.5, 10, 6.5, 5), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(9, 10, 6.5, 5), 1.2, 1.2);
    // The connecting lines need a pen, while the boxes were filled without one. The crossbar at y
    // = 8.2 runs between the middles of the two lower boxes, and the pen is switched off again
    // before the light bar is filled in.
    painter.setPen(QPen(body, 1.4));
    painter.drawLine(QPointF(8, 6), QPointF(8, 8.2));
    painter.drawLine(QPointF(3.7, 8.2), QPointF(12.3, 8.2));
    painter.drawLine(QPointF(3.7, 8.2), QPointF(3.7, 10));
    painter.drawLine(QPointF(12.3, 8.2), QPointF(12.3, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(detail);
    painter.drawRect(QRectF(6, 3, 4, 1.2));
    return image;
}

} // namespace osmir::artwork
