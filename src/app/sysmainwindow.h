// The program's main window.
#pragma once

#include <QMainWindow>

namespace osmir::app {

class TfrmSysMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmSysMain(QWidget* parent = nullptr);
};

} // namespace osmir::app
