// What the information-set model needs of an edit control bound to a field: its kind and its
// text. The user interface wraps its widgets in this interface when it binds them.
#pragma once

#include <string>

namespace osmir {

enum class ControlKind {
    ButtonEdit, // a one-line edit with a button: its text
    RichText,   // a rich-text edit: its whole text
    Other,      // anything else: reads as empty, ignores writes
};

class BoundControl {
public:
    virtual ~BoundControl() = default;

    virtual ControlKind Kind() const = 0;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;

protected:
    BoundControl() = default;
    BoundControl(const BoundControl&) = default;
    BoundControl& operator=(const BoundControl&) = default;
};

// The control's text as the model reads it: empty for a control of another kind.
std::string ReadControlText(const BoundControl& control);
// Writes the text into the control when it is of a kind the model writes.
void WriteControlText(BoundControl& control, const std::string& text);

} // namespace osmir
