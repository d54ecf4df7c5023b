// The banner pieces share one background: the vertical gradient over a gold rule. The left and
// middle pieces are cut from one drawing so that the ornament runs across their seam.
#include "banner.h"

#include "emblem.h"
#include "style.h"

#include <QPainter>

namespace osmir::artwork {
namespace {

// The two widths add up to the 620 pixels of the common drawing, with the cut at x = 460. Changing
// either one moves the ornament too, since its arcs and its fade are placed by the total width.
constexpr int kLeftWidth = 460;
constexpr int kMiddleWidth = 160;
constexpr int kFillWidth = 32;
constexpr QSize kAreaPictureSize(86, 74);
// The main window places the area pictures this far below the banner's top edge.
constexpr int kAreaPictureTop = 30;

// A new QImage holds undefined pixels, so it is filled before anything is painted on it. The
// format has no transparency: these pieces cover what lies behind them.
QImage NewOpaque(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour::kNavy);
    return image;
}

// The banner's background, for an image whose first row shows the banner's row `top`.
void PaintBannerBackground(QPainter& painter, int width, int top) {
    painter.save();
    // Moving the painter up keeps all coordinates those of the whole banner. With top = 30 the
    // image's row 0 receives banner row 30, and whatever falls outside the image is clipped.
    painter.translate(0, -top);
    painter.fillRect(QRect(0, 0, width, kBannerHeight - kBannerRuleHeight), BannerGradient());
    painter.fillRect(QRect(0, kBannerHeight - kBannerRuleHeight, width, kBannerRuleHeight),
                     colour::kGold);
    painter.restore();
}

// Thin teal arcs and a dot screen that appear beyond the title and fade out before the
// stretched column begins, so that the banner ends in its plain gradient.
QImage Ornament(int width) {
    // The layer ends where the gold rule begins, so no arc or dot can cover the rule.
    QImage layer(width, kBannerHeight - kBannerRuleHeight, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);

    QColor arc = colour::kTealLight;
    arc.setAlpha(60);
    painter.setPen(QPen(arc, 1.0));
    // For a width of 620 the centre lies at (580, 150). The twelve radii run from 46 to 310, and
    // only the parts of the circles that cross the layer remain, as arcs.
    const QPointF centre(width - 40.0, 150.0);
    for (int radius = 46; radius <= 330; radius += 24) {
        painter.drawEllipse(centre, radius, radius);
    }
    QColor dot = colour::kTealLight;
    dot.setAlpha(70);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    for (int y = 12; y < layer.height(); y += 9) {
        // Each second row is shifted by 4 pixels, about half the spacing of 9: y = 12 gives 12 / 9
        // = 1 and starts at 474, y = 21 gives 2 and starts at 470.
        for (int x = 470 + (y / 9 % 2) * 4; x < width; x += 9) {
            painter.drawEllipse(QPointF(x, y), 0.9, 0.9);
        }
    }

    // At a width of 620 the ornament is invisible up to x = 340, at full strength from 480 to 540
    // and gone again at 614. The stops are fixed pixels divided by the width, so they stay in
    // rising order only while the width is above 546.
    QLinearGradient fade(0, 0, width, 0);
    fade.setColorAt(0.0, Qt::transparent);
    fade.setColorAt(340.0 / width, Qt::transparent);
    fade.setColorAt(480.0 / width, Qt::black);
    fade.setColorAt(540.0 / width, Qt::black);
    fade.setColorAt((width - 6.0) / width, Qt::transparent);
    fade.setColorAt(1.0, Qt::transparent);
    // This mode multiplies what is already in the layer by the alpha of the fill and ignores its
    // colour, so the black stops leave no black behind. It has to come after the arcs and dots.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(layer.rect(), fade);
    return layer;
}

QImage WholeBanner() {
    constexpr int kWidth = kLeftWidth + kMiddleWidth;
    QImage image = NewOpaque(kWidth, kBannerHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintBannerBackground(painter, kWidth, 0);
    painter.drawImage(0, 0, Ornament(kWidth));

    // Emblem and text are centred on the gradient area alone, without the rule below it.
    const double middle = (kBannerHeight - kBannerRuleHeight) / 2.0;
    DrawEmblem(painter, QPointF(62, middle), 40);

    constexpr int kTextLeft = 118;
    const QString title = QStringLiteral("OSMIR 公务员登记管理系统");
    // The font is fitted to 460 - 118 - 14 = 328 pixels, 14 less than the text box, whose right
    // edge is the cut between the two pieces.
    painter.setFont(
        FittingTypeface(Face::Sans, 27, QFont::Bold, title, kLeftWidth - kTextLeft - 14));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(kTextLeft, middle - 38, kLeftWidth - kTextLeft, 40),
                     Qt::AlignLeft | Qt::AlignBottom, title);

    painter.fillRect(QRectF(kTextLeft + 1, middle + 8, 36, 2.5), colour::kGold);
    QFont subtitleFont = Typeface(Face::Sans, 11, QFont::Medium);
    subtitleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setFont(subtitleFont);
    painter.setPen(colour::kOnDark);
    painter.drawText(QRectF(kTextLeft + 1, middle + 15, kLeftWidth - kTextLeft, 20),
                     Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("CIVIL SERVANT REGISTRATION MANAGEMENT"));
    return image;
}

} // namespace

QImage BannerLeft() {
    // Both pieces draw the whole banner again and copy their part. The drawing depends on no
    // outside state, so the arcs meet at the seam.
    return WholeBanner().copy(0, 0, kLeftWidth, kBannerHeight);
}

QImage BannerMiddle() {
    return WholeBanner().copy(kLeftWidth, 0, kMiddleWidth, kBannerHeight);
}

QImage BannerFill() {
    // The background does not vary from left to right, so this narrow column can be stretched to
    // any width without a visible change.
    QImage image = NewOpaque(kFillWidth, kBannerHeight);
    QPainter painter(&image);
    PaintBannerBackground(painter, kFillWidth, 0);
    return image;
}

QImage AreaPicture(const AreaPictureContent& content, bool active) {
    QImage image = NewOpaque(kAreaPictureSize.width(), kAreaPictureSize.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintBannerBackground(painter, image.width(), kAreaPictureTop);

    // The half-pixel insets put the one-pixel outline on pixel centres, where antialiasing does
    // not blur its straight sides over two pixels.
    const QRectF tile(3.5, 2.5, image.width() - 7.0, image.height() - 5.0);
    if (active) {
        QLinearGradient glow(0, tile.top(), 0, tile.bottom());
        glow.setColorAt(0, QColor(255, 255, 255, 62));
        glow.setColorAt(1, QColor(255, 255, 255, 26));
        QColor edge = colour::kGoldLight;
        edge.setAlpha(150);
        painter.setPen(QPen(edge, 1.0));
        painter.setBrush(glow);
        painter.drawRoundedRect(tile, 7, 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour::kGold);
        painter.drawRoundedRect(QRectF(tile.center().x() - 20, tile.bottom() - 4, 40, 3), 1.5, 1.5);
    }

    const QColor ink = active ? colour::kGoldLight : colour::kOnDark;
    constexpr double kIcon = 34;
    // The icon spans x = 26 to 60 and y = 7 to 41, which leaves 3 pixels above the caption's box.
    // Without a badge only the line colour is used.
    DrawIcon(painter, QRectF((image.width() - kIcon) / 2, 7, kIcon, kIcon), content.glyph,
             Badge::None, {ink, ink, colour::kNavy});
    painter.setFont(Typeface(Face::Sans, 14, active ? QFont::Bold : QFont::Medium));
    painter.setPen(active ? QColor(Qt::white) : colour::kOnDark);
    painter.drawText(QRectF(0, 44, image.width(), 20), Qt::AlignHCenter | Qt::AlignVCenter,
                     content.caption);
    return image;
}

} // namespace osmir::artwork
