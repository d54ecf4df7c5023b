// The posts, education and degree dialogs in the editor registry.
#include "edit/ui/postandeducationdialogs.h"

#include "edit/ui/fmduty.h"
#include "edit/ui/fmeducation.h"
#include "model/factory.h"

namespace osmir::ui {

// Enters three record dialogs in the editor registry under their names and captions, and takes
// them out again by the class value from EditorClassOf alone, so a dialog added to one function
// needs its line in the other too.
void RegisterPostAndEducationDialogs(TFactory& factory) {
    factory.RegisterEditor(TFmDip::kEditorName, TFmDip::kEditorCaption, EditorClassOf<TFmDip>());
    factory.RegisterEditor(TfmDeg::kEditorName, TfmDeg::kEditorCaption, EditorClassOf<TfmDeg>());
    factory.RegisterEditor(TfmDuty::kEditorName, TfmDuty::kEditorCaption, EditorClassOf<TfmDuty>());
}

void UnregisterPostAndEducationDialogs(TFactory& factory) {
    factory.UnregisterEditor(EditorClassOf<TFmDip>());
    factory.UnregisterEditor(EditorClassOf<TfmDeg>());
    factory.UnregisterEditor(EditorClassOf<TfmDuty>());
}

} // namespace osmir::ui
