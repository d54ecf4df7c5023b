// Start-up steps of the desktop program that come before its main window.
#include "app/startup.h"

#include "base/ui/prompter.h"
#include "data/programmodel.h"

#include <exception>

namespace osmir::app {

std::unique_ptr<TProgramModel> StartProgram(const AppPaths& paths) {
    try {
        return StartProgramModel(paths);
    } catch (const std::exception& error) {
        ui::Prompter::Error(nullptr, QString::fromStdString(error.what()));
        return nullptr;
    }
}

} // namespace osmir::app
