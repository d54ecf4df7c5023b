// The rows of a package document's sets as plain values, for tests that compare what was saved
// with what loads.
#pragma once

#include "model/psnstru.h"

#include <string>
#include <vector>

namespace osmir::test {

using Rows = std::vector<std::vector<std::string>>;

// Empties every set of the document (the organisations stay).
void ClearDocument(TPsnStru& document);

// The values of the set's working rows, the rows sorted.
Rows SortedRows(const TCommonStru& set);

} // namespace osmir::test
