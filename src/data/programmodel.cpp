// The model of a program run.
#include "data/programmodel.h"

#include "base/apppaths.h"
#include "data/orgcodetable.h"
#include "sqlite/sqliteexception.h"

#include <filesystem>

namespace osmir {

namespace {

// Opening a missing file would create an empty database without tables, which the build step
// that makes a missing database would then take for the program's.
std::filesystem::path ExistingDatabase(const AppPaths& paths) {
    if (!std::filesystem::exists(paths.DatabaseFile())) {
        throw ESQLiteException("Failed to open database \"" + paths.DatabaseFile().string() +
                               "\" : the file does not exist");
    }
    return paths.DatabaseFile();
}

} // namespace

TProgramModel::TProgramModel(const AppPaths& paths)
    : documents_(paths.FieldDefinitionsFile()), codeTables_(paths.CodeTableFile()),
      dataModule_(ExistingDatabase(paths), documents_->Working) {
    InstallOrgCodeTable(*codeTables_, *dataModule_);
}

TProgramModel::~TProgramModel() {
    // The organisation table's builder reads the data module, which goes first.
    codeTables_->SetOrgTableBuilder(nullptr);
}

std::unique_ptr<TProgramModel> StartProgramModel(const AppPaths& paths) {
    return std::make_unique<TProgramModel>(paths);
}

} // namespace osmir
