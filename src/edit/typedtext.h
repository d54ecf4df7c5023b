// The cleaning of text typed or pasted into a cell of the registration sheet: the characters a
// package cannot carry go, identity numbers, dates and postcodes are cut to their length, a name
// loses its separators. Lengths count characters, so a Chinese character counts one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace osmir::edit {

// The first `count` characters of the UTF-8 text (all of it when it is shorter).
std::string FirstChars(std::string_view text, std::size_t count);

// A person's name as stored: "." and "。" become "·"; line breaks, spaces, ",", "、", ":" and
// ";" go.
std::string CleanPersonName(std::string_view name);

// The text typed into the cell of that name ("@" already removed), cleaned by the rules of its
// field; the resume cell is laid out elsewhere and comes back unchanged, less the characters
// XML cannot carry, which no cell keeps.
std::string CleanTypedText(std::string_view plainName, std::string text);

} // namespace osmir::edit
