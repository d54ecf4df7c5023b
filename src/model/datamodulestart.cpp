// Start of the program's data module.
#include "model/datamodulestart.h"

#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/orgcodetable.h"
#include "store/apppaths.h"
#include "store/dtmsql.h"

namespace osmir {

// Runs the start-up steps in order of need: the package documents and code tables come first,
// because StartDataModule passes the working document to the data module, then the code tables and
// that data module to InstallOrgCodeTable.
void StartDataModule(const AppPaths& paths) {
    CreateDtmSQL(paths.DatabaseFile(), WorkingPsnStru());
    InstallOrgCodeTable(CodeTables(), dtmSQL());
}

void StartProgramModel(const AppPaths& paths) {
    InitPsnStrus(paths.FieldDefinitionsFile());
    InitCodeTables(paths.CodeTableFile());
    StartDataModule(paths);
}

} // namespace osmir
