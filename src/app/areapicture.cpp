#include "app/areapicture.h"

#include <QMouseEvent>

namespace osmir::app {

TAreaPicture::TAreaPicture(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TAreaPicture::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the picture is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace osmir::app
