// The page template as read from a page document's `cell`: pages of boxes, lines, rectangles and
// pictures at fixed places, their texts made of literal parts and field references. The format
// is described in docs/page-template.md. Lengths are millimetres from the paper's top-left
// corner, font sizes points.
#pragma once

#include "base/osmirerror.h"

#include <QColor>
#include <QLineF>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace osmir::pagelib {

// A template that cannot be read; the text names what is wrong and where.
class EPageTemplateError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

// Which sides of a box carry a border line.
struct TBorderSides {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    bool Any() const { return left || top || right || bottom; }
};

// One part of a text box's content, in order.
struct TTextPart {
    enum class Kind { Literal, Field, LineBreak };
    Kind kind = Kind::Literal;
    QString text;      // Literal: the text
    std::string field; // Field: the field's name
};

enum class THorizontalAlign { Left, Center, Right };
enum class TVerticalAlign { Top, Middle, Bottom };

struct TTemplateText {
    QRectF box;
    QString family = QStringLiteral("宋体"); // as the template names it
    qreal pointSize = 10.5;
    bool bold = false;
    THorizontalAlign align = THorizontalAlign::Left;
    TVerticalAlign valign = TVerticalAlign::Middle;
    bool wrap = false;
    bool shrink = false;
    qreal minPointSize = 5.0;
    bool columns = false;
    TBorderSides border;
    qreal pen = 0.2;
    qreal padding = 1.0;
    std::vector<TTextPart> parts;
};

struct TTemplateLine {
    QLineF line;
    qreal pen = 0.2;
};

struct TTemplateRect {
    QRectF box;
    qreal pen = 0.0;
    QColor fill; // invalid: none
};

struct TTemplatePicture {
    QRectF box;
    std::string field;
    std::optional<QSizeF> aspect; // W:H; none: the image's own proportion
    TBorderSides border;
    qreal pen = 0.2;
};

using TTemplateItem = std::variant<TTemplateText, TTemplateLine, TTemplateRect, TTemplatePicture>;

struct TTemplatePage {
    QSizeF paperSize{210.0, 297.0};
    QMarginsF margins{20.0, 20.0, 20.0, 20.0};
    std::vector<TTemplateItem> items;
};

struct TPageTemplate {
    std::string outlineField; // empty: page sets are named by their number
    std::vector<TTemplatePage> pages;
};

// Reads a template from its XML text (UTF-8, or in the encoding its declaration names).
// Throws EPageTemplateError for malformed XML, an unknown element or attribute, a value out of
// its range, or a template without pages.
TPageTemplate ParsePageTemplate(std::string_view xml);

} // namespace osmir::pagelib
