// The prepared pages of a page document: every value looked up, every text laid out into runs
// at fixed positions, every picture decoded. Preview, printer and every export draw from this
// one model, so that they show the same thing. Lengths are millimetres on the paper, measured
// from its top-left corner.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

namespace osmir::pagelib {

struct TFontSpec {
    QString family; // the face drawn, after the printing substitutions ("宋体" → a Song face)
    qreal pointSize = 10.5;
    bool bold = false;

    friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

// One run of text on one baseline.
struct TTextRun {
    QPointF origin; // left end of the baseline
    QString text;

    friend bool operator==(const TTextRun&, const TTextRun&) = default;
};

struct TTextItem {
    QRectF box; // the template's box; runs lie inside it
    TFontSpec font;
    std::vector<TTextRun> runs;

    friend bool operator==(const TTextItem&, const TTextItem&) = default;
};

struct TLineItem {
    QLineF line;
    qreal penWidth = 0.2;

    friend bool operator==(const TLineItem&, const TLineItem&) = default;
};

struct TRectItem {
    QRectF box;
    qreal penWidth = 0.0; // 0: no outline
    QColor fill;          // invalid: no fill

    friend bool operator==(const TRectItem&, const TRectItem&) = default;
};

struct TPictureItem {
    QRectF box; // already fitted to the picture's proportion
    QImage image;

    friend bool operator==(const TPictureItem&, const TPictureItem&) = default;
};

// Drawn in order: later items over earlier ones.
using TPageItem = std::variant<TTextItem, TLineItem, TRectItem, TPictureItem>;

struct TPreparedPage {
    QSizeF paperSize{210.0, 297.0};
    QMarginsF margins{20.0, 20.0, 20.0, 20.0}; // the printable area the template asks for
    std::vector<TPageItem> items;

    friend bool operator==(const TPreparedPage&, const TPreparedPage&) = default;
};

// One entry per page set: the person's name (or whatever the template's outline field gives)
// and the first page of the set.
struct TOutlineEntry {
    QString title;
    int firstPage = 0;

    friend bool operator==(const TOutlineEntry&, const TOutlineEntry&) = default;
};

struct TPreparedDocument {
    std::vector<TPreparedPage> pages;
    std::vector<TOutlineEntry> outline;

    friend bool operator==(const TPreparedDocument&, const TPreparedDocument&) = default;
};

} // namespace osmir::pagelib
