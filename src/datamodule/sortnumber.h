// Sort numbers (the organisations' and the family members' SORTID, the posts' SORTID and A0223)
// are stored as text, exactly as they were given: "007" stays "007". Statements that order by
// them compare them as numbers, so that "10" comes after "9".
#pragma once

#include <string>
#include <string_view>

namespace osmir {

// The SQL expression that orders the column's values as sort numbers. A value that reads as a
// number in full, as SQLite reads numbers (" 5", "007", "2.50", "1e2"), gives that number; any
// other ("", "abc", "12abc") stays as it is. So NULL comes first, then the numbers by value, then
// the other texts byte by byte: the order the column had when it converted numbers on storage,
// and in which a database of that time still sorts, its values being numbers already.
std::string SortNumberOf(std::string_view column);

} // namespace osmir
