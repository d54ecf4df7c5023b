// osmir: the desktop program.
#include "app/quitonsignal.h"
#include "app/startup.h"
#include "app/sysmainwindow.h"
#include "base/apppaths.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OSMIR"));
    QApplication::setApplicationDisplayName(QStringLiteral("OSMIR"));
    osmir::app::QuitOnSignal quitOnSignal;

    const auto model = osmir::app::StartProgram(osmir::AppPaths::FromExecutable());
    if (!model) {
        return 1;
    }

    osmir::app::TfrmSysMain mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
