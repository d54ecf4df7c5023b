// The model of a program run.
#include "datamodule/programmodel.h"

#include "base/apppaths.h"
#include "datamodule/orgcodetable.h"
#include "datamodule/programfoldererror.h"
#include "model/codetableuses.h"
#include "sqlite/sqliteexception.h"

#include <filesystem>
#include <string>

namespace osmir {

namespace {

std::string Quoted(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

// The documents and the code tables would load as empty from missing files.
std::filesystem::path ExistingFile(const std::filesystem::path& file, const std::string& what) {
    if (!std::filesystem::exists(file)) {
        throw EProgramFolderError(what + " " + Quoted(file) + " do not exist");
    }
    return file;
}

// Opening a missing file would create an empty database without tables, which the build step
// that makes a missing database would then take for the program's.
std::filesystem::path ExistingDatabase(const AppPaths& paths) {
    if (!std::filesystem::exists(paths.DatabaseFile())) {
        throw ESQLiteException("Failed to open database " + Quoted(paths.DatabaseFile()) +
                               " : the file does not exist");
    }
    return paths.DatabaseFile();
}

void CheckFieldDefinitions(const TPsnStru& schema, const AppPaths& paths) {
    if (schema.SetCount() == 0 || schema.OrgSet() == nullptr) {
        throw EProgramFolderError("the field definitions " + Quoted(paths.FieldDefinitionsFile()) +
                                  " define no person sets or no organisation set");
    }
}

void CheckCodeTables(const TPsnStru& schema, TOpenCodeStru& codeTables, const AppPaths& paths) {
    // A stream that does not decode reads as an empty file.
    if (codeTables.Tables().empty()) {
        throw EProgramFolderError("the code tables " + Quoted(paths.CodeTableFile()) +
                                  " hold no tables: the file is empty or does not decode");
    }
    if (const auto missing = FirstMissingCodeTable(CodeTableUses(schema), codeTables)) {
        throw EProgramFolderError("the code tables " + Quoted(paths.CodeTableFile()) +
                                  " lack the table \"" + missing->Table + "\" that field " +
                                  missing->FieldName + " (" + missing->FieldCaption + ") of set " +
                                  missing->SetCode + " names");
    }
}

} // namespace

TProgramModel::TProgramModel(const AppPaths& paths)
    : documents_(ExistingFile(paths.FieldDefinitionsFile(), "the field definitions")),
      codeTables_(ExistingFile(paths.CodeTableFile(), "the code tables")),
      dataModule_(ExistingDatabase(paths), documents_->Working) {
    CheckFieldDefinitions(documents_->Working, paths);
    CheckCodeTables(documents_->Working, *codeTables_, paths);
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
