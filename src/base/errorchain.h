// An exception with the whole chain of its causes, as the one text that diagnoses a failure:
// what the user was shown says what failed, this says why.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace osmir {

// The exception's own text, then the text of each nested cause on a line of its own that begins
// with "caused by: ", outermost first.
std::string DescribeError(const std::exception& error);

// A value quoted inside a diagnostic, so that an empty or blank value shows: "value".
std::string DiagnosticQuote(std::string_view value);

} // namespace osmir
