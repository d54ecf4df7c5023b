// The program's main window.
#include "app/sysmainwindow.h"

namespace osmir::app {

TfrmSysMain::TfrmSysMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmSysMain"));
    setWindowTitle(QStringLiteral("OSMIR"));
    resize(1024, 720);
}

void TfrmSysMain::BringToFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

} // namespace osmir::app
