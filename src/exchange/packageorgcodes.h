// The organisation codes of a received package. A code is the key of an organisation and the
// place of its posts: two organisations of one code would merge or overwrite each other on the
// way into the database, and a code not made of segments has no parent to hang from. Such a
// package is refused as a whole before anything is written.
#pragma once

#include <optional>
#include <string>

namespace osmir {

class TCommonStru;
class TPsnStru;

class TPackageOrgCodes {
public:
    TPackageOrgCodes() = delete;

    // Why the organisations held in `orgs` (the package's organisation set, its rows loaded)
    // cannot be taken: the first code that is not of the segment form, or that a later
    // organisation repeats, named with its organisations. None when every code is fine.
    static std::optional<std::string> Fault(const TPsnStru& package, const TCommonStru& orgs);

    // The same for the package's organisation set, whose rows are read for the check and
    // dropped again; none when the package has no organisation set.
    static std::optional<std::string> FaultOfPackage(TPsnStru& package);
};

} // namespace osmir
