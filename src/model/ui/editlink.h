// The dialog binder: connects the widgets of a form to the fields of the current package
// document whose control name equals the widget's objectName, so that the information-set
// model moves the values (WriteToControls, ReadFromControls, ShowInControl), and opens a
// field's editor from its button edit's button or the Enter key.
#pragma once

#include <QColor>

#include <functional>

class QKeyEvent;
class QWidget;

namespace osmir {
class TFieldInfo;
} // namespace osmir

namespace osmir::ui {

class TButtonEdit;

class TEditLink {
public:
    TEditLink() = delete;

    // The colour of a button edit whose value is only picked, never typed.
    static inline const QColor kPickedOnlyColour{255, 251, 240};

    // Binds every widget inside the container, depth first, in child order: labels (QLabel)
    // and whatever is inside them are skipped; a widget's own children are bound before it.
    // A widget binds to the first set of the current document (in set order, the organisations
    // last) whose FindFieldByControl knows its objectName; without one it stays unbound.
    // A bound button edit takes the field's length limit, shows its button only when the field
    // names an editor, and is not typed into, in cream, when the field is key-locked or a code.
    // Callers bind when their form is made and unbind before it goes.
    static void BindControls(QWidget& container);
    // Unbinds every widget inside the container.
    static void UnbindControls(QWidget& container);

    // The field the widget shows, none when it is unbound.
    static TFieldInfo* BoundField(const QWidget& widget);

    // Opens the editor that the bound field names in the registry (EditorFactory) on the
    // field, and frees it, also when it throws; what it throws goes on to the caller. Nothing
    // happens when the edit is unbound or no editor is registered under that name.
    static void RunEditor(TButtonEdit& sender);
    // What a window does around the editors opened from the edits inside a container: it is
    // given the editor's run and calls it once, between what it does before and after (the
    // registration window brings its sheet into the sets before and the sets back into the
    // sheet after). It is called only when an editor is registered under the field's name.
    using TEditorSurround = std::function<void(const std::function<void()>& runEditor)>;
    // Kept by the container for as long as it lives; a later one replaces it. The nearest
    // container's surround holds for an edit.
    static void SetEditorSurround(QWidget& container, TEditorSurround surround);

    // Enter (Return or the keypad's Enter) in an edit whose field names an editor opens the
    // editor: true, the key consumed. Any other key, or any key when there is no editor, is
    // left alone: false.
    static bool EditKeyPress(TButtonEdit& sender, const QKeyEvent& key);
};

} // namespace osmir::ui
