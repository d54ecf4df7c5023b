// The education and degree dialogs as field editors.
#include "edit/ui/fmeducation.h"

#include "edit/ui/frmeducation.h"

namespace osmir::ui {

TEducationEditor::TEducationEditor(edit::TEducationKind kind)
    : form_(std::make_unique<TfrmEducation>(kind)) {}

TEducationEditor::~TEducationEditor() = default;

bool TEducationEditor::Execute(TFieldInfo& field) {
    return form_->Execute(field);
}

} // namespace osmir::ui
