// The data a package document holds between exchanges. A package is always written from an
// empty data section, so that nothing of an earlier package (a table the local definitions
// lack, another person's rows) goes out with it; and the rows of every person are let go once
// they are in the file or in the database, as they can be a large part of the memory.
#pragma once

namespace osmir {

class TPsnStru;

class TPackageContent {
public:
    TPackageContent() = delete;

    // Removes every table of the data section.
    static void EmptyDataSection(TPsnStru& document);
    // Empties every set except the organisations, and the data section; never throws (a
    // document never loaded has nothing to release).
    static void ReleasePersons(TPsnStru& document);
};

} // namespace osmir
