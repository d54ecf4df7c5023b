// The chain of causes of an exception as text.
#include "base/errorchain.h"

namespace osmir {

namespace {

// Builds the text by recursion: each level adds its own message, then rethrows the nested cause to
// catch it by type.
constexpr const char* kCauseLead = "\ncaused by: ";

void AppendChain(const std::exception& error, std::string& text) {
    text += error.what();
    try {
        // Does nothing when the exception carries no cause, which ends the recursion.
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        text += kCauseLead;
        AppendChain(cause, text);
    } catch (...) {
        // Such a cause has no what() to read or follow, so the chain stops here.
        text += kCauseLead;
        text += "a failure that is not a standard exception";
    }
}

} // namespace

std::string DescribeError(const std::exception& error) {
    std::string text;
    AppendChain(error, text);
    return text;
}

std::string DiagnosticQuote(std::string_view value) {
    return "\"" + std::string(value) + "\"";
}

} // namespace osmir
