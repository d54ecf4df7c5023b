// Where the model finds the caption of a code for a code field's display text. The code table
// manager registers itself here; without one, code fields have no captions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace osmir {

class CodeCaptionSource {
public:
    virtual ~CodeCaptionSource() = default;

    // The caption of `code` in the table named `table`; none when the table or code is unknown.
    virtual std::optional<std::string> FindCaption(std::string_view table,
                                                   std::string_view code) const = 0;

    // The source in force, or none; the registered object must outlive its registration.
    static const CodeCaptionSource* Current();
    static void SetCurrent(const CodeCaptionSource* source);

protected:
    CodeCaptionSource() = default;
    CodeCaptionSource(const CodeCaptionSource&) = default;
    CodeCaptionSource& operator=(const CodeCaptionSource&) = default;
};

} // namespace osmir
