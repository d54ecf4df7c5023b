// The program's main window.
#pragma once

#include <QMainWindow>

namespace osmir::app {

class TfrmSysMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmSysMain(QWidget* parent = nullptr);

    // Restores the window when it is minimised, keeping it maximised if it was, and puts it in
    // front of the others, as a second start of the program asks.
    void BringToFront();
};

} // namespace osmir::app
