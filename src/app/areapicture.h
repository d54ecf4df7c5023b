// A picture of the main window's banner that chooses a work area when clicked.
#pragma once

#include <QLabel>
#include <QString>

namespace osmir::app {

class TAreaPicture : public QLabel {
    Q_OBJECT
public:
    explicit TAreaPicture(QWidget* parent = nullptr);

    // The area code and state the picture stands for ("xxgl1" inactive, "xxgl2" active); kept
    // for the window, not shown.
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString hint_;
};

} // namespace osmir::app
