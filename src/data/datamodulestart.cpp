// Start of the program's data module.
#include "data/datamodulestart.h"

#include "base/apppaths.h"
#include "data/dtmsql.h"
#include "data/orgcodetable.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "sqlite/sqliteexception.h"

#include <filesystem>

namespace osmir {

void StartDataModule(const AppPaths& paths) {
    // Opening a missing file would create an empty database without tables, which the build
    // step that makes a missing database would then take for the program's.
    if (!std::filesystem::exists(paths.DatabaseFile())) {
        throw ESQLiteException("Failed to open database \"" + paths.DatabaseFile().string() +
                               "\" : the file does not exist");
    }
    CreateDtmSQL(paths.DatabaseFile(), WorkingPsnStru());
    InstallOrgCodeTable(CodeTables(), dtmSQL());
}

void StartProgramModel(const AppPaths& paths) {
    InitPsnStrus(paths.FieldDefinitionsFile());
    InitCodeTables(paths.CodeTableFile());
    StartDataModule(paths);
}

} // namespace osmir
