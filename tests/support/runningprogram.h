// A program folder of its own with the program model started on it, as the program has it when
// its main window opens.
#pragma once

#include "datamodule/programmodel.h"
#include "support/tempprogramfolder.h"

#include <memory>

namespace osmir::test {

struct RunningProgram {
    TempProgramFolder folder;
    AppPaths paths = folder.Paths();
    std::unique_ptr<TProgramModel> model = StartProgramModel(paths);
};

} // namespace osmir::test
