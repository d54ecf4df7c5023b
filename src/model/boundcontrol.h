// What the information-set model needs of an edit control bound to a field: its kind and its
// text. The user interface wraps its widgets in this interface when it binds them.
//
// A binding is kept on both sides, the field's Control() and the control's BoundField(), and
// whichever side ends first unbinds the other: neither can refer to a destroyed object.
#pragma once

#include <string>

namespace osmir {

class TFieldInfo;

enum class ControlKind {
    ButtonEdit, // a one-line edit with a button: its text
    RichText,   // a rich-text edit: its whole text
    Other,      // anything else: reads as empty, ignores writes
};

class BoundControl {
public:
    // Unbinds the field that the control shows.
    virtual ~BoundControl();
    BoundControl(const BoundControl&) = delete;
    BoundControl& operator=(const BoundControl&) = delete;
    BoundControl(BoundControl&&) = delete;
    BoundControl& operator=(BoundControl&&) = delete;

    virtual ControlKind Kind() const = 0;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;

    // The field shown in this control, none while it is unbound. TFieldInfo::SetControl sets it.
    TFieldInfo* BoundField() const { return field_; }

protected:
    BoundControl() = default;

private:
    friend class TFieldInfo;
    TFieldInfo* field_ = nullptr;
};

// The control's text as the model reads it: empty for a control of another kind.
std::string ReadControlText(const BoundControl& control);
// Writes the text into the control when it is of a kind the model writes.
void WriteControlText(BoundControl& control, const std::string& text);

} // namespace osmir
