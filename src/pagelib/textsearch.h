// Finding text in prepared pages: the preview's find bar searches every page, each text box's
// runs read as one text, so that a name broken across two lines of a box is still found.
#pragma once

#include "pagelib/prepareddocument.h"

#include <QRectF>
#include <QString>

#include <cstddef>
#include <vector>

namespace osmir::pagelib {

// One place where the text was found: the page, the text item on it, and the characters of
// the item's runs read one after another.
struct TFoundText {
    int page = 0;
    std::size_t item = 0;
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const TFoundText&, const TFoundText&) = default;
};

// Every place where `needle` occurs, page by page and item by item, without regard to letter
// case; none for an empty needle.
std::vector<TFoundText> FindText(const TPreparedDocument& document, const QString& needle);

// The areas of the page (millimetres) that `found` covers: one for each run it touches.
std::vector<QRectF> FoundAreas(const TPreparedDocument& document, const TFoundText& found);

} // namespace osmir::pagelib
