// Reading a package that is to change the database. It goes into the import document, so that
// the working document stays as it is, and its rows are read with the local field definitions:
// what the package declares itself decides nothing about the tables and columns written.
#pragma once

#include "model/fileprogress.h"

#include <filesystem>

namespace osmir {

class TPsnStru;

class TReceivedPackage {
public:
    TReceivedPackage() = delete;

    // Loads the compressed package into the current document, which must be the import
    // document (ImportMode on), and gives it the working document's field definitions. An
    // unreadable, corrupt or truncated file throws EInfoSetError naming it, the failure nested.
    static TPsnStru& Load(const std::filesystem::path& file,
                          const TFileProgress& progress = nullptr);
    // The persons of the package: its rows of the base record.
    static int PersonCount(const TPsnStru& package);
};

} // namespace osmir
