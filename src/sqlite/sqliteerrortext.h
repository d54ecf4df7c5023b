// Readable texts for the primary SQLite result codes, used in error messages.
#pragma once

#include <string>

namespace osmir {

// The text for a primary result code; other codes give "Unknown SQLite Error Code "N"".
std::string SQLiteErrorText(int code);

} // namespace osmir
