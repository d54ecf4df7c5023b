// The banner gradient and the typefaces.
#include "style.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <stdexcept>

namespace osmir::artwork {

// Supplies the banner gradient and the fonts for the pictures. The gradient ends at 123 - 3 = 120,
// where the gold rule begins. FittingTypeface starts from Typeface's font, so a missing face
// throws there too.
QLinearGradient BannerGradient() {
    QLinearGradient gradient(0, 0, 0, kBannerHeight - kBannerRuleHeight);
    gradient.setColorAt(0.0, colour::kNavyLight);
    gradient.setColorAt(0.55, colour::kNavy);
    gradient.setColorAt(1.0, colour::kNavyDark);
    return gradient;
}

QFont Typeface(Face face, int pixelSize, QFont::Weight weight) {
    const QString family = face == Face::Sans ? QStringLiteral("Noto Sans CJK SC")
                                              : QStringLiteral("Noto Serif CJK SC");
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Qt silently substitutes another family for a missing one; QFontInfo reports the family
    // really matched.
    if (QFontInfo(font).family() != family) {
        throw std::runtime_error("the face \"" + family.toStdString() +
                                 "\" is not installed (package fonts-noto-cjk)");
    }
    return font;
}

QFont FittingTypeface(Face face, int pixelSize, QFont::Weight weight, const QString& text,
                      double width) {
    constexpr int kSmallest = 8;
    QFont font = Typeface(face, pixelSize, weight);
    // Shrinks one pixel at a time and stops at 8, so a very long text can still exceed `width`.
    while (QFontMetricsF(font).horizontalAdvance(text) > width && font.pixelSize() > kSmallest) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

} // namespace osmir::artwork
