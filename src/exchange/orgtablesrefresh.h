// Rebuilds the organisation code tables after the organisations of the database changed, so
// that every tree showing one is redrawn.
#pragma once

#include <initializer_list>
#include <string_view>

namespace osmir {

// The "B01" tables of the modes, in the order given.
void RebuildOrgTables(std::initializer_list<std::string_view> modes);

} // namespace osmir
