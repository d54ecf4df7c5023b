// The model of the program folder for the commands that read the database: the package
// documents from the field definitions, the code tables and the data module.
#pragma once

namespace osmir {
class AppPaths;
}

namespace osmir::cli {

// Throws std::runtime_error when the folder has no database (opening would create an empty one).
void OpenProgramModel(const AppPaths& paths);

} // namespace osmir::cli
