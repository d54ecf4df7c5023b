// Start-up steps of the desktop program that come before its main window.
#include "app/startup.h"

#include "base/errorchain.h"
#include "base/ui/prompter.h"
#include "data/datamodulestart.h"

#include <exception>

namespace osmir::app {

bool StartProgram(const AppPaths& paths) {
    try {
        StartProgramModel(paths);
        return true;
    } catch (const std::exception& error) {
        // The failure's own words, as the database's open error has them, and its whole chain
        // of causes as the details.
        ui::Prompter::Error(nullptr, QString::fromStdString(error.what()),
                            ui::Prompter::kNoticeCaption,
                            QString::fromStdString(DescribeError(error)));
        return false;
    }
}

} // namespace osmir::app
