// osmir: the desktop program.
#include "app/quitonsignal.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/sysmainwindow.h"
#include "app/timingmarks.h"
#include "base/apppaths.h"
#include "base/ui/fontsubstitutions.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "shell/ui/loginform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    osmir::app::Mark("start");
    QApplication application(argc, argv);
    // Before any window, the refusal of a second start included: the faces the forms name are
    // not installed here, and unmapped hanzi fall on a Japanese face.
    osmir::ui::RegisterFontSubstitutions();

    // One instance per user: a second start brings the first one's window forward, says so and
    // ends before it touches the program folder or shows a window.
    osmir::app::SingleInstance instance(QStringLiteral("OSMIR"));
    if (!instance.IsFirst()) {
        instance.AskFirstToRaise();
        osmir::ui::Prompter::Information(nullptr, QStringLiteral("程序已经运行!"));
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("OSMIR"));
    QApplication::setApplicationDisplayName(QStringLiteral("OSMIR"));
    osmir::app::QuitOnSignal quitOnSignal;

    const osmir::AppPaths paths = osmir::AppPaths::FromExecutable();
    const auto model = osmir::app::StartProgram(paths);
    if (!model) {
        return 1;
    }

    // The one password before any of the data shows; cancelling ends the program quietly.
    osmir::ui::TfrmLogin login(paths, osmir::dtmSQL());
    osmir::app::MarkWhenFirstShown(&login, "login-shown");
    const auto raiseLogin =
        QObject::connect(&instance, &osmir::app::SingleInstance::RaiseRequested, &login, [&login] {
            login.raise();
            login.activateWindow();
        });
    if (!login.Execute()) {
        return 0;
    }
    QObject::disconnect(raiseLogin);

    osmir::app::TfrmSysMain mainWindow(paths, osmir::dtmSQL());
    QObject::connect(&instance, &osmir::app::SingleInstance::RaiseRequested, &mainWindow,
                     &osmir::app::TfrmSysMain::BringToFront);
    osmir::app::MarkWhenFirstShown(&mainWindow, "main-shown");
    mainWindow.showMaximized();
    return QApplication::exec();
}
