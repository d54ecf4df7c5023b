// The one palette and the two typefaces every picture of the program is drawn with.
#pragma once

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QString>

namespace osmir::artwork {

// Deep blue for the banner and the marks, teal for the lines that ornament them, warm gold for
// what is active or important, and the light blue-greys of the client panels.
namespace colour {
inline const QColor kNavyDark{0x0C, 0x30, 0x56};
inline const QColor kNavy{0x13, 0x46, 0x77};
inline const QColor kNavyLight{0x1E, 0x5C, 0x94};
inline const QColor kTeal{0x1A, 0x86, 0x94};
inline const QColor kTealLight{0x6F, 0xC6, 0xCD};
inline const QColor kGold{0xD6, 0xA2, 0x3E};
inline const QColor kGoldLight{0xF2, 0xCC, 0x78};
inline const QColor kBrick{0xB8, 0x4A, 0x3E};
inline const QColor kInk{0x1E, 0x35, 0x48};
inline const QColor kInkSoft{0x5B, 0x70, 0x82};
inline const QColor kOnDark{0xD3, 0xE5, 0xF1};
inline const QColor kPaper{0xF8, 0xFE, 0xFF};
inline const QColor kMist{0xE4, 0xEE, 0xF4};
inline const QColor kRule{0xB4, 0xC8, 0xD6};
} // namespace colour

// The banner is 123 pixels high; its last rows are a gold rule.
constexpr int kBannerHeight = 123;
constexpr int kBannerRuleHeight = 3;

// The banner's background: a vertical gradient only, so that any piece of it, stretched to any
// width, joins its neighbours.
QLinearGradient BannerGradient();

enum class Face { Sans, Serif };

// A CJK face at a pixel size; the program's pictures use nothing else. Throws when the face is
// not installed, since a fallback would draw different shapes on another machine.
QFont Typeface(Face face, int pixelSize, QFont::Weight weight = QFont::Normal);

// The face at the largest size up to `pixelSize` at which `text` fits `width` pixels.
QFont FittingTypeface(Face face, int pixelSize, QFont::Weight weight, const QString& text,
                      double width);

} // namespace osmir::artwork
