// osmir: the desktop program.
#include "app/quitonsignal.h"
#include "app/sysmainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OSMIR"));
    QApplication::setApplicationDisplayName(QStringLiteral("OSMIR"));
    osmir::app::QuitOnSignal quitOnSignal;

    osmir::app::TfrmSysMain mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
