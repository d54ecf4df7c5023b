// Start-up steps of the desktop program that come before its main window.
#pragma once

#include "datamodule/programmodel.h"

#include <memory>

namespace osmir {
class AppPaths;
}

namespace osmir::app {

// The model of the program folder (package documents, code tables, the data module on
// Db/osmir.db) with the field editors registered, for the program to keep while it runs; when
// a step fails, tells the user why (the failure's text, its chain of causes as the details)
// and returns none.
std::unique_ptr<TProgramModel> StartProgram(const AppPaths& paths);

} // namespace osmir::app
