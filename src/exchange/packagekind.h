// The kinds of package, told apart by the file type of their header: "U" a report package, "B"
// a backup, "N" an organisation package.
#pragma once

#include <string>
#include <string_view>

namespace osmir {

class TPsnStru;

class TPackageKind {
public:
    TPackageKind() = delete;

    // "a report package" and so on; "a package of no known kind" for any other file type.
    static std::string Name(std::string_view fileType);
    // Why a package of another kind than `expected` is refused.
    static std::string Mismatch(const TPsnStru& package, std::string_view expected);
};

} // namespace osmir
