// Start-up steps of the desktop program that come before its main window.
#include "app/startup.h"

#include "base/ui/prompter.h"
#include "data/datamodulestart.h"

#include <exception>

namespace osmir::app {

bool StartProgram(const AppPaths& paths) {
    try {
        StartProgramModel(paths);
        return true;
    } catch (const std::exception& error) {
        ui::Prompter::Error(nullptr, QString::fromStdString(error.what()));
        return false;
    }
}

} // namespace osmir::app
