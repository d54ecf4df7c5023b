// The main window's banner: its left piece with the mark and title, the ornamented middle
// piece, the column stretched over the rest, and the three area pictures that sit on it.
#pragma once

#include <QImage>
#include <QString>

#include "icons.h"

namespace osmir::artwork {

QImage BannerLeft();
QImage BannerMiddle();
QImage BannerFill();

struct AreaPictureContent {
    Glyph glyph;
    QString caption;
};

// One area picture, 86 x 74, inactive or active, on the banner's colours where it sits.
QImage AreaPicture(const AreaPictureContent& content, bool active);

} // namespace osmir::artwork
