// The base of every field editor that a field's button opens, and the class reference through
// which the editor registry creates one.
#pragma once

#include <memory>

namespace osmir {

class TFieldInfo;

class TAbsFormHand {
public:
    virtual ~TAbsFormHand() = default;
    // Shows the editor for the field (of its set's current row) and writes the result into the
    // field; true when the user confirmed.
    virtual bool Execute(TFieldInfo& field) = 0;
};

// A class reference: one object per editor class (its address is the class's identity) holding
// the constructor without arguments.
struct TEditorClass {
    std::unique_ptr<TAbsFormHand> (*create)();
};

// The one class reference of editor class T.
template <typename T> const TEditorClass& EditorClassOf() {
    static const TEditorClass editorClass{
        []() -> std::unique_ptr<TAbsFormHand> { return std::make_unique<T>(); }};
    return editorClass;
}

} // namespace osmir
