// The program's mark: a gold-ringed blue seal holding a columned hall, the sign of a public
// office. The banner, the login window and the window icon show it.
#pragma once

#include <QPointF>

class QPainter;

namespace osmir::artwork {

void DrawEmblem(QPainter& painter, QPointF centre, double radius);

} // namespace osmir::artwork
