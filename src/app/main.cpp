// osmir: the desktop program.
#include "app/prompter.h"
#include "app/quitonsignal.h"
#include "app/sysmainwindow.h"
#include "store/apppaths.h"
#include "store/sqlitedatabaseutf.h"
#include "store/sqliteexception.h"

#include <QApplication>

#include <memory>

namespace {

// The program's one connection, open for the whole run; empty when the database cannot be
// opened, after the user has been told why.
std::unique_ptr<osmir::TSQLiteDatabaseUtf> OpenProgramDatabase() {
    try {
        return std::make_unique<osmir::TSQLiteDatabaseUtf>(
            osmir::AppPaths::Current().DatabaseFile());
    } catch (const osmir::ESQLiteException& error) {
        osmir::app::Prompter::Error(nullptr, QString::fromStdString(error.what()));
        return nullptr;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OSMIR"));
    QApplication::setApplicationDisplayName(QStringLiteral("OSMIR"));
    osmir::app::QuitOnSignal quitOnSignal;

    const auto database = OpenProgramDatabase();
    if (!database) {
        return 1;
    }

    osmir::app::TfrmSysMain mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
