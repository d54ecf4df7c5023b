// The program's main window.
#include "app/sysmainwindow.h"

#include <QFont>

namespace osmir::app {

TfrmSysMain::TfrmSysMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmSysMain"));
    setWindowTitle(QStringLiteral("OSMIR"));
    resize(1024, 720);
    QFont songFont(QStringLiteral("宋体"));
    songFont.setPixelSize(13);
    setFont(songFont);
}

void TfrmSysMain::BringToFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

} // namespace osmir::app
