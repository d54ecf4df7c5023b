// Start-up steps of the desktop program that come before its main window.
#include "app/startup.h"

#include "app/prompter.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "store/apppaths.h"
#include "store/sqliteexception.h"

#include <exception>

namespace osmir::app {

std::unique_ptr<TSQLiteDatabaseUtf> OpenProgramDatabase(const AppPaths& paths) {
    try {
        return std::make_unique<TSQLiteDatabaseUtf>(paths.DatabaseFile());
    } catch (const ESQLiteException& error) {
        Prompter::Error(nullptr, QString::fromStdString(error.what()));
        return nullptr;
    }
}

bool InitModel(const AppPaths& paths) {
    try {
        InitPsnStrus(paths.FieldDefinitionsFile());
        InitCodeTables(paths.CodeTableFile());
        return true;
    } catch (const std::exception& error) {
        Prompter::Error(nullptr, QString::fromStdString(error.what()));
        return false;
    }
}

} // namespace osmir::app
