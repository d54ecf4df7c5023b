// Small text functions shared by the program and the page library: code-and-caption texts,
// occurrence positions, GUID keys, blank handling and the paragraph layout of resume texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace osmir {

// The part after the last "|"; the whole text when it holds none.
std::string AfterLastBar(std::string_view text);

// Replaces the contents of `positions` with the 1-based starting positions, as decimal text,
// of the occurrences of `pattern` in `text`, left to right; the scan resumes behind each
// match, so occurrences do not overlap. Positions count GBK bytes (a non-ASCII character
// counts two), the unit of TStringHelper::Mid. Throws std::invalid_argument for an empty
// pattern.
void FindAll(std::string_view pattern, std::string_view text, std::vector<std::string>& positions);

// A new random GUID in the 38-character form with braces.
std::string CreateGuidText();

// Keeps the leading blanks and removes every other blank (character 32).
std::string RemoveInnerSpaces(std::string_view text);

// The text without blanks (character 32) at either end.
std::string_view TrimBlanks(std::string_view text);

// Replaces every occurrence of `from` (not empty), left to right, without overlaps.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// The lines of the text, split at CR LF, CR or LF; a line break at the very end opens no
// further line.
std::vector<std::string_view> SplitLines(std::string_view text);

// Lays out resume text: dashes "—" become "--" and full-width blanks two blanks; wrapped lines
// of a paragraph are joined (tabs and line breaks removed); paragraphs are separated by one
// empty line, CR LF throughout. Unless some paragraph already starts with the 18-blank
// continuation indent, every non-empty paragraph after the first gets it. Applied to its own
// result it changes nothing.
void ReflowParagraphs(std::string& text);

} // namespace osmir
