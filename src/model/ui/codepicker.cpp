// The code picker as a field editor.
#include "model/ui/codepicker.h"

#include "model/factory.h"
#include "model/fieldinfo.h"
#include "model/ui/codetreedialog.h"

namespace osmir::ui {

TCodeTree::TCodeTree() : form_(std::make_unique<TfrmCodeTree>()) {}

TCodeTree::~TCodeTree() = default;

bool TCodeTree::Execute(TFieldInfo& field) {
    // Nothing is stored on false, so the field and the pick of an earlier call both stay as they
    // were.
    if (!form_->ShowPicker(field.GetCodeTable(), field.GetValue())) {
        return false;
    }
    selected_ = form_->Selection();
    // The Clear button also arrives here, as a pick with empty code and caption, and is stored
    // like any other.
    StorePick(field, selected_);
    return true;
}

void RegisterCodeTreeEditor(TFactory& factory) {
    factory.RegisterEditor(TCodeTree::kEditorName, TCodeTree::kEditorCaption,
                           EditorClassOf<TCodeTree>());
}

void UnregisterCodeTreeEditor(TFactory& factory) {
    factory.UnregisterEditor(EditorClassOf<TCodeTree>());
}

} // namespace osmir::ui
