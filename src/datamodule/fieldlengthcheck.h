// How long the values of a set may be in the database: a field's maximum counts the bytes of the
// value's GBK form (a Chinese character counts two), a binary field (the photo) its bytes as they
// are. A negative maximum refuses every value.
#pragma once

#include <string>
#include <vector>

namespace osmir {

class TCommonStru;

class TFieldLengthCheck {
public:
    TFieldLengthCheck() = delete;

    // Every working row of the set, field by field in schema order and row by row within a
    // field, as a save checks before it changes anything. Throws EFieldLengthError for the
    // first value too long.
    static void CheckRows(const TCommonStru& set);
    // The values one row of the set will be stored with (in the set's field order), as an
    // insertion of changed values checks them. Throws EFieldLengthError for the first too long.
    static void CheckValues(const TCommonStru& set, int row,
                            const std::vector<std::string>& values);
};

} // namespace osmir
