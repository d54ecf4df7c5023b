// Which record of a received package a refused row belongs to. A package is refused as a whole,
// and the user can only put it right at its source when told the person (name and key) or the
// organisation (name and code), the set and the field.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace osmir {

class TCommonStru;
class TPsnStru;

class TPackageRowContext {
public:
    TPackageRowContext() = delete;

    // person "name" (A0000 "key"), the name taken from the package's base record.
    static std::string Person(const TPsnStru& package, std::string_view personKey);
    // The person or organisation (organisation "name" (B0111 "code")) of one of the set's rows.
    static std::string Owner(const TPsnStru& package, const TCommonStru& set, int row);

    // Runs `store`, which writes the set's rows; a value too long for its field is thrown again
    // as an EPackageRowError naming the row's owner, the set, the field and both lengths, with
    // the length error nested in it.
    static void Store(const TPsnStru& package, const TCommonStru& set,
                      const std::function<void()>& store);
};

} // namespace osmir
