// Reading a package that is to change the database. It goes into the import document, so that
// the working document stays as it is, and its rows are read with the local field definitions:
// what the package declares itself decides nothing about the tables and columns written. The
// person rows stay in the file: they are read from it in batches, pass by pass.
#pragma once

#include "model/fileprogress.h"
#include "model/packagereader.h"

namespace osmir {

class TPsnStru;

class TReceivedPackage {
public:
    TReceivedPackage() = delete;

    // Loads the compressed package without its person rows into the current document, which
    // must be the import document (ImportMode on), and gives it the working document's field
    // definitions; `reader` then reads the person rows. An unreadable, corrupt or truncated
    // file throws EInfoSetError naming it, the failure nested.
    static TPsnStru& Load(TPackageReader& reader, const TFileProgress& progress = nullptr);
    // The persons of the package: its rows of the base record.
    static int PersonCount(const TPackageReader& reader);
};

} // namespace osmir
