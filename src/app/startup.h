// Start-up steps of the desktop program that come before its main window.
#pragma once

#include "store/sqlitedatabaseutf.h"

#include <memory>

namespace osmir {
class AppPaths;
}

namespace osmir::app {

// Opens the program's database for the whole run; on failure tells the user why and returns
// nothing.
std::unique_ptr<TSQLiteDatabaseUtf> OpenProgramDatabase(const AppPaths& paths);

// Initialises the model from the program folder: the working and import documents from the
// field definitions, and the fixed code tables. When a file cannot be read, tells the user why
// and returns false.
bool InitModel(const AppPaths& paths);

} // namespace osmir::app
