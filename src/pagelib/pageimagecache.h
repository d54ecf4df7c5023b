// The preview's drawn pages: a page is drawn once at the zoom it is shown at and kept, for the
// few pages last shown, so that scrolling repaints from the image and a long document does not
// hold every page's pixels.
#pragma once

#include "pagelib/prepareddocument.h"

#include <QPixmap>
#include <QSize>

#include <cstddef>
#include <deque>

namespace osmir::pagelib {

class TPageImageCache {
public:
    explicit TPageImageCache(std::size_t capacity) : capacity_(capacity) {}

    // Page `index` drawn on white at `pixels` device pixels (`ratio` device pixels to a widget
    // pixel); drawn now when the cache holds no image of that page at that size.
    const QPixmap& Image(int index, const TPreparedPage& page, const QSize& pixels, qreal ratio);

    void Clear() { entries_.clear(); }
    [[nodiscard]] std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        int index = 0;
        QPixmap image;
    };
    std::size_t capacity_;
    std::deque<Entry> entries_; // the most recently used first
};

} // namespace osmir::pagelib
