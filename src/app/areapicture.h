// A picture of the main window's banner that chooses a work area when clicked.
#pragma once

#include <QLabel>

namespace osmir::app {

class TAreaPicture : public QLabel {
    Q_OBJECT
public:
    explicit TAreaPicture(QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace osmir::app
