// One page in the preview: the page at the window's zoom, on white with a frame, and the areas
// the find bar has found on it.
#pragma once

#include "pagelib/pageimagecache.h"
#include "pagelib/prepareddocument.h"

#include <QRectF>
#include <QWidget>

#include <vector>

namespace osmir::pagelib {

class TPageWidget : public QWidget {
    Q_OBJECT
public:
    // `page` and `cache` outlive the widget.
    TPageWidget(int index, const TPreparedPage& page, TPageImageCache& cache,
                QWidget* parent = nullptr);

    [[nodiscard]] int Index() const { return index_; }
    // Shown at `pixelsPerMm` widget pixels to a millimetre of paper.
    void SetScale(qreal pixelsPerMm);
    // Areas of the page (millimetres) drawn marked; empty: none.
    void SetHighlight(std::vector<QRectF> areas);
    [[nodiscard]] const std::vector<QRectF>& Highlight() const { return highlight_; }
    // A point of the page (millimetres) in the widget's pixels.
    [[nodiscard]] QPointF ToWidget(const QPointF& pointMm) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    const TPreparedPage& page_;
    TPageImageCache& cache_;
    qreal pixelsPerMm_ = 1.0;
    std::vector<QRectF> highlight_;
};

} // namespace osmir::pagelib
