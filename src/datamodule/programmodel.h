// Everything a program run keeps from start to end: the two package documents from the field
// definitions, the editor registry, the fixed code tables, and the data module on the database
// with the organisation code table built from it.
#pragma once

#include "base/processwide.h"
#include "datamodule/dtmsql.h"
#include "model/currentpsnstru.h"
#include "model/factory.h"
#include "model/opencodestru.h"

#include <memory>

namespace osmir {

class AppPaths;

// Created in that order and destroyed in the reverse one. While it lives, the process-wide
// accessors (CurrentPsnStru, EditorFactory, CodeTables, dtmSQL) return its parts; the program
// and osmirctl keep one for as long as they run.
class TProgramModel {
public:
    // Throws what the first failing step throws: EProgramFolderError when the field definitions
    // or the code tables are missing, define no sets or lack a table that a field names,
    // EInfoSetError when either cannot be read, ESQLiteException when the database cannot be
    // opened or does not exist (it is never created here). Each message names the file.
    explicit TProgramModel(const AppPaths& paths);
    ~TProgramModel();
    TProgramModel(const TProgramModel&) = delete;
    TProgramModel& operator=(const TProgramModel&) = delete;

private:
    ProcessWide<TPackageDocuments> documents_;
    ProcessWide<TFactory> editors_;
    ProcessWide<TOpenCodeStru> codeTables_;
    ProcessWide<TdtmSQL> dataModule_;
};

std::unique_ptr<TProgramModel> StartProgramModel(const AppPaths& paths);

} // namespace osmir
