// Laying a text box's text out into runs at fixed places on the paper. Text is measured in the
// painter's font units, never on the device that draws it, so that the preview, the printer and
// every export show the same lines.
#pragma once

#include "pagelib/pagetemplate.h"
#include "pagelib/prepareddocument.h"

#include <QFont>
#include <QString>

namespace osmir::pagelib {

// The face a template's family is drawn in: the printing substitutions ("宋体" → a Song face
// whose PDF text extracts exactly), any other family as named.
QString PrintingFamily(const QString& templateFamily);

class TTextBoxLayout {
public:
    // The box `box` holding `text` (lines separated by "\n"): its font after any shrinking,
    // and one run per line, or with `columns` per group of characters on their columns.
    TTextItem LayOut(const TTemplateText& box, const QString& text) const;

private:
    struct TLine {
        QString text;
        qreal width = 0.0; // mm
    };
    struct TColumnsLine {
        QString text;
        int firstColumn = 0;
    };

    qreal Advance(const QFont& font, const QString& text) const; // mm
    std::vector<TLine> BreakLines(const QFont& font, const QString& text, qreal width,
                                  bool wrap) const;
    std::vector<TColumnsLine> BreakColumns(const QString& text, int columnCount) const;
    void PlaceLines(const TTemplateText& box, const QRectF& content, const QFont& font,
                    const std::vector<TLine>& lines, TTextItem& item) const;
    void PlaceColumns(const QRectF& content, const QFont& font, qreal columnWidth,
                      const std::vector<TColumnsLine>& lines, TVerticalAlign valign,
                      TTextItem& item) const;
};

} // namespace osmir::pagelib
