// Start-up steps of the desktop program that come before its main window.
#include "app/startup.h"

#include "base/errorchain.h"
#include "base/ui/prompter.h"
#include "datamodule/programmodel.h"
#include "edit/ui/postandeducationdialogs.h"
#include "edit/ui/summaryeditors.h"
#include "model/factory.h"
#include "model/ui/codepicker.h"

#include <exception>

namespace osmir::app {

std::unique_ptr<TProgramModel> StartProgram(const AppPaths& paths) {
    try {
        auto model = StartProgramModel(paths);
        // The dialogs that fields name as their editors, reached through the registry.
        ui::RegisterCodeTreeEditor(EditorFactory());
        ui::RegisterPostAndEducationDialogs(EditorFactory());
        ui::RegisterSummaryFieldEditors(EditorFactory());
        return model;
    } catch (const std::exception& error) {
        // The failure's own words, as the database's open error has them, and its whole chain
        // of causes as the details.
        ui::Prompter::Error(nullptr, QString::fromStdString(error.what()),
                            ui::Prompter::kNoticeCaption,
                            QString::fromStdString(DescribeError(error)));
        return nullptr;
    }
}

} // namespace osmir::app
