// The model of the program folder for the commands that read the database.
#include "cli/programmodel.h"

#include "model/datamodulestart.h"
#include "store/apppaths.h"

#include <filesystem>
#include <stdexcept>

namespace osmir::cli {

void OpenProgramModel(const AppPaths& paths) {
    if (!std::filesystem::exists(paths.DatabaseFile())) {
        throw std::runtime_error("数据库文件不存在: " + paths.DatabaseFile().string());
    }
    StartProgramModel(paths);
}

} // namespace osmir::cli
