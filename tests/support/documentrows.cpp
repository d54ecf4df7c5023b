// The rows of a package document's sets as plain values.
#include "support/documentrows.h"

#include "model/commonstru.h"

#include <algorithm>

namespace osmir::test {

void ClearDocument(TPsnStru& document) {
    for (int i = 0; i < document.SetCount(); ++i) {
        document.GetSet(i).ClearData(DeletedRows::Discard);
    }
}

Rows SortedRows(const TCommonStru& set) {
    Rows rows;
    for (int r = 0; r < set.RowCount(); ++r) {
        // The reference stays valid while the row is filled, because rows grows only in the next
        // pass.
        std::vector<std::string>& values = rows.emplace_back();
        for (const TValueInfo& value : set.GetRow(r).Values) {
            values.push_back(value.Value);
        }
    }
    // Sorting makes comparisons independent of row order. Duplicate rows are kept, and values
    // within a row stay in field order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace osmir::test
