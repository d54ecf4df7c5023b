// The dialog binder.
#include "model/ui/editlink.h"

#include "base/errorchain.h"
#include "base/ui/prompter.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/factory.h"
#include "model/fieldinfo.h"
#include "model/ui/buttonedit.h"
#include "model/ui/widgetbinding.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include <exception>
#include <string>
#include <utility>

namespace osmir::ui {

namespace {

// A container's editor surround, kept as its child.
class TSurroundHolder : public QObject {
public:
    // The container is the QObject parent, so it deletes the holder, and the surround with it,
    // when it goes.
    TSurroundHolder(QWidget& container, TEditLink::TEditorSurround surround)
        : QObject(&container), surround_(std::move(surround)) {}
    const TEditLink::TEditorSurround& Surround() const { return surround_; }
    void Replace(TEditLink::TEditorSurround surround) { surround_ = std::move(surround); }

private:
    TEditLink::TEditorSurround surround_;
};

// The class has no Q_OBJECT macro, so qobject_cast can't tell it apart and dynamic_cast is needed.
// Only direct children are looked at: a holder deeper down belongs to another container.
TSurroundHolder* HolderOf(const QWidget& container) {
    for (QObject* child : container.children()) {
        if (auto* holder = dynamic_cast<TSurroundHolder*>(child)) {
            return holder;
        }
    }
    return nullptr;
}

// The surround of the nearest container of the widget that has one.
const TEditLink::TEditorSurround* SurroundOf(const QWidget& widget) {
    // The search starts at the parent, so a surround set on the widget itself doesn't count for
    // it. It doesn't stop at a window's edge either: a dialog with a parent window can find that
    // window's surround.
    for (const QWidget* container = widget.parentWidget(); container != nullptr;
         container = container->parentWidget()) {
        if (const TSurroundHolder* holder = HolderOf(*container)) {
            // The pointer leads into the holder, so it is good only as long as the container
            // lives.
            return &holder->Surround();
        }
    }
    return nullptr;
}

// The widget's children that are widgets, in child order.
QList<QWidget*> ChildWidgets(const QWidget& container) {
    return container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

TFieldInfo* FindFieldByControl(const std::string& controlName) {
    const TPsnStru& document = CurrentPsnStru();
    for (int index = 0; index < document.SetCount(); ++index) {
        if (TFieldInfo* field = document.GetSet(index).FindFieldByControl(controlName)) {
            return field;
        }
    }
    // The organisations are held apart from the numbered sets and may be absent, hence the null
    // check.
    const TCommonStru* organisations = document.OrgSet();
    return organisations == nullptr ? nullptr : organisations->FindFieldByControl(controlName);
}

// Null is accepted so that callers can pass the result of BoundField directly. A true answer means
// only that the field names an editor, not that one is registered.
bool HasEditor(const TFieldInfo* field) {
    return field != nullptr && !field->GetEditorClass().empty();
}

bool IsEnter(const QKeyEvent& key) {
    // The keypad's Enter arrives with KeypadModifier set, so that flag is masked out before the
    // comparison. Plain Return and keypad Enter pass; Shift+Return or Ctrl+Enter don't.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

// The edge of a user's action on the edit: what an editor throws is shown, with its causes.
template <typename Action> void ReportingErrors(TButtonEdit& edit, const Action& action) {
    // The action runs inside a Qt signal or key handler, and exceptions must not travel through
    // Qt's event loop. Only what derives from std::exception is caught here.
    try {
        action();
    } catch (const std::exception& error) {
        Prompter::Error(edit.window(), QString::fromStdString(error.what()),
                        Prompter::kNoticeCaption, QString::fromStdString(DescribeError(error)));
    }
}

// The button and the Enter key of an edit, hooked once, on its first binding: what they do
// follows the field the edit shows at the time.
void HookEditor(TButtonEdit& edit, TWidgetBinding& binding) {
    // The binding is the connection's context object, so the connection ends when either the edit
    // or the binding is destroyed. The field isn't captured: RunEditor looks it up at each click.
    QObject::connect(&edit, &TButtonEdit::ButtonClicked, &binding,
                     [&edit] { ReportingErrors(edit, [&edit] { TEditLink::RunEditor(edit); }); });
    binding.SetKeyHandler([&edit](const QKeyEvent& key) {
        // Only an editor that Enter opened throws: the key is consumed then as well.
        bool consumed = true;
        ReportingErrors(edit, [&] { consumed = TEditLink::EditKeyPress(edit, key); });
        return consumed;
    });
}

// The editor hooks are made only together with a new binding. Binding a form again finds the
// existing one; a second connect would open the editor twice for one click.
TWidgetBinding& BindingOf(QWidget& widget) {
    if (TWidgetBinding* binding = TWidgetBinding::Find(widget)) {
        return *binding;
    }
    TWidgetBinding& binding = TWidgetBinding::Create(widget);
    if (auto* edit = qobject_cast<TButtonEdit*>(&widget)) {
        HookEditor(*edit, binding);
    }
    return binding;
}

void FitEditToField(TButtonEdit& edit, const TFieldInfo& field) {
    edit.SetMaxByteLength(field.GetMaxLength());
    edit.SetButtonVisible(HasEditor(&field));
    // Either condition is enough: a key-locked field is read-only whatever its type, and an atcod
    // field even when it isn't locked.
    if (field.IsKeyLocked() || field.GetDataType() == TDataType::atcod) {
        edit.setReadOnly(true);
        // A copy of the edit's own palette is changed, so its other colours are kept.
        QPalette palette = edit.palette();
        palette.setColor(QPalette::Base, TEditLink::kPickedOnlyColour);
        edit.setPalette(palette);
    }
}

void BindWidget(QWidget& widget) {
    // The field is looked up before BindingOf is called, so a widget that matches no field is not
    // given a binding.
    TFieldInfo* field = FindFieldByControl(widget.objectName().toStdString());
    if (field == nullptr) {
        return;
    }
    field->SetControl(&BindingOf(widget));
    if (auto* edit = qobject_cast<TButtonEdit*>(&widget)) {
        FitEditToField(*edit, *field);
    }
}

} // namespace

// The container itself is not bound, only what is inside it. The label test comes before the
// recursion, so a label's children are left out too.
void TEditLink::BindControls(QWidget& container) {
    for (QWidget* child : ChildWidgets(container)) {
        if (qobject_cast<QLabel*>(child) != nullptr) {
            continue;
        }
        BindControls(*child);
        BindWidget(*child);
    }
}

// The link is released from the field's side, so that the field no longer points at a widget that
// may be about to go. Labels need no test here, as an unbound widget has no field to release.
void TEditLink::UnbindControls(QWidget& container) {
    for (QWidget* child : ChildWidgets(container)) {
        UnbindControls(*child);
        if (TFieldInfo* field = BoundField(*child)) {
            field->SetControl(nullptr);
        }
    }
}

TFieldInfo* TEditLink::BoundField(const QWidget& widget) {
    const TWidgetBinding* binding = TWidgetBinding::Find(widget);
    // None can mean two things: the widget never had a binding, or its binding has no field at
    // present.
    return binding == nullptr ? nullptr : binding->BoundField();
}

void TEditLink::SetEditorSurround(QWidget& container, TEditorSurround surround) {
    if (TSurroundHolder* holder = HolderOf(container)) {
        holder->Replace(std::move(surround));
        return;
    }
    // The pointer isn't kept because the constructor has already made the holder a child of the
    // container, where HolderOf finds it.
    new TSurroundHolder(container, std::move(surround));
}

// The button and the Enter key both end here. Exceptions pass through to the caller; for the
// hooked edits that is ReportingErrors, which shows them.
void TEditLink::RunEditor(TButtonEdit& sender) {
    TFieldInfo* field = BoundField(sender);
    if (field == nullptr) {
        return;
    }
    const TFactory& factory = EditorFactory();
    const std::string editor = field->GetEditorClass();
    // The surround receives a lambda that refers to this method's locals, so it must run the
    // editor before it returns and must not store the lambda for later.
    const TEditorSurround* surround = SurroundOf(sender);
    // The registry is checked first so that a surround doesn't do its work before and after when
    // there is no editor to open between them.
    if (surround == nullptr || factory.FindEditor(editor) == nullptr) {
        RunFieldEditor(factory, editor, *field);
        return;
    }
    (*surround)([&] { RunFieldEditor(factory, editor, *field); });
}

bool TEditLink::EditKeyPress(TButtonEdit& sender, const QKeyEvent& key) {
    // The test covers the editor's name only, so Enter is consumed even when no editor is
    // registered under that name and RunEditor opens nothing.
    if (!IsEnter(key) || !HasEditor(BoundField(sender))) {
        return false;
    }
    RunEditor(sender);
    return true;
}

} // namespace osmir::ui
