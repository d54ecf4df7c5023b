// The preview's drawn pages, the most recently used kept.
#include "pagelib/pageimagecache.h"

#include "pagelib/pagepainter.h"

#include <QPainter>

#include <algorithm>

namespace osmir::pagelib {

// The returned reference points into `entries_`, so use it before the next call of Image or Clear.
const QPixmap& TPageImageCache::Image(int index, const TPreparedPage& page, const QSize& pixels,
                                      qreal ratio) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [index](const Entry& entry) { return entry.index == index; });
    if (found != entries_.end()) {
        if (found->image.size() == pixels) {
            // Moves the hit to the front and keeps the order of the rest: pages 4, 7, 2 with a hit
            // on 2 become 2, 4, 7.
            std::rotate(entries_.begin(), found, found + 1);
            return entries_.front().image;
        }
        entries_.erase(found);
    }
    QPixmap image(pixels);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintPage(painter, page, QRectF(QPointF(0.0, 0.0), QSizeF(pixels)));
    }
    // Set after painting, because `target` above is in device pixels.
    image.setDevicePixelRatio(ratio);
    entries_.push_front(Entry{index, image});
    // Even a capacity of 0 keeps one entry, the one returned below.
    while (entries_.size() > std::max<std::size_t>(capacity_, 1)) {
        entries_.pop_back();
    }
    return entries_.front().image;
}

} // namespace osmir::pagelib
