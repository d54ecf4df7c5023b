// Start-up steps of the desktop program that come before its main window.
#include "app/startup.h"

#include "app/prompter.h"
#include "store/apppaths.h"
#include "store/sqliteexception.h"

namespace osmir::app {

std::unique_ptr<TSQLiteDatabaseUtf> OpenProgramDatabase(const AppPaths& paths) {
    try {
        return std::make_unique<TSQLiteDatabaseUtf>(paths.DatabaseFile());
    } catch (const ESQLiteException& error) {
        Prompter::Error(nullptr, QString::fromStdString(error.what()));
        return nullptr;
    }
}

} // namespace osmir::app
