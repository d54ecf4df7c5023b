// Start of the program's data module: created on the program folder's database, with the local
// field definitions as its schema, and connected to the organisation code tables.
#pragma once

namespace osmir {

class AppPaths;

// Needs the package documents (InitPsnStrus) and the code tables (InitCodeTables) in place: the
// working document holds the local field definitions, and the code table manager gets its
// "B01" builder from the new module. Throws ESQLiteException when the database cannot be opened
// or does not exist (it is never created here).
void StartDataModule(const AppPaths& paths);

// The whole model of the program folder, in start-up order: both package documents from the
// field definitions, the fixed code tables, then the data module. Throws what the first failing
// step throws.
void StartProgramModel(const AppPaths& paths);

} // namespace osmir
