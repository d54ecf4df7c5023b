// Which code tables the field definitions name, and through which fields: what the code table
// file must hold, and the caption a table is known by.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace osmir {

class TPsnStru;
class TOpenCodeStru;

struct TCodeTableUse {
    std::string Table;
    std::string SetCode;
    std::string FieldName;
    std::string FieldCaption;
};

// Every field with a code table, set by set and field by field in the document's order (the
// organisation set last).
std::vector<TCodeTableUse> CodeTableUses(const TPsnStru& schema);

// The first use whose table the code tables lack, leaving out the organisation table "B01",
// which is built from the database; none when every table is there.
std::optional<TCodeTableUse> FirstMissingCodeTable(const std::vector<TCodeTableUse>& uses,
                                                   TOpenCodeStru& codeTables);

} // namespace osmir
