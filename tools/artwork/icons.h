// The line icons of the area pictures and the command buttons: one stroke weight, round ends,
// drawn on a 24-unit grid, with an optional round badge that names the action.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace osmir::artwork {

enum class Glyph { IdCard, Person, OrgChart, Gear, Sheet, Document, Database, Padlock };

enum class Badge {
    None,
    Plus,
    Minus,
    Pen,
    ArrowIn,
    ArrowOut,
    ArrowUp,
    ArrowDown,
    Check,
    Undo,
    Refresh
};

struct IconColours {
    QColor line;
    QColor badge;
    // What lies behind the icon: the ring that sets the badge off the glyph.
    QColor face;
};

// Draws `glyph`, and `badge` over its lower right corner, into the square `box`.
void DrawIcon(QPainter& painter, const QRectF& box, Glyph glyph, Badge badge,
              const IconColours& colours);

} // namespace osmir::artwork
