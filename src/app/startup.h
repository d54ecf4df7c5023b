// Start-up steps of the desktop program that come before its main window.
#pragma once

namespace osmir {
class AppPaths;
}

namespace osmir::app {

// Initialises the model of the program folder (package documents, code tables, the data module
// on Db/osmir.db); when a step fails, tells the user why (the failure's text, its chain of causes
// as the details) and returns false.
bool StartProgram(const AppPaths& paths);

} // namespace osmir::app
