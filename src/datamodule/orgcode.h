// Organisation codes: three-character base-36 segments ("0".."9", "A".."Z") joined by ".", a
// child's code being its parent's code, "." and one more segment.
#pragma once

#include <string>
#include <string_view>

namespace osmir {

// The base-36 successor of a segment: "009" gives "00A", "00Z" "010", "0ZZ" "100". Only the
// first three characters count. Throws std::invalid_argument for a segment that does not begin
// with three base-36 digits, and std::out_of_range after "ZZZ", which has no successor.
std::string NextCodeSegment(std::string_view segment);

// True for a code of that form: one or more segments of exactly three base-36 digits, joined by
// single dots ("001", "001.00A"); false for an empty code, lower-case letters or a stray dot.
bool IsSegmentCode(std::string_view code);

// The last segment of a code: the part after its last ".", or the whole code.
std::string_view LastCodeSegment(std::string_view code);

// The parent of a code: the code without its last "." and segment; empty when no more than a
// single segment would remain (a top-level organisation).
std::string ParentOrgCode(std::string_view code);

} // namespace osmir
