// The registrations of the base record's summary editors.
#include "edit/ui/summaryeditors.h"

#include "edit/ui/assessmentdialog.h"
#include "edit/ui/partydialog.h"
#include "edit/ui/rewardsdialog.h"
#include "edit/ui/titledialog.h"
#include "model/factory.h"

namespace osmir::ui {

// Hands the factory four editor classes, one call for each, with a name and a caption. The names
// are plain strings, so renaming a C++ alias does not change what is registered here.
void RegisterSummaryFieldEditors(TFactory& factory) {
    factory.RegisterEditor("TFmMajor", "专业技术职务", EditorClassOf<TFmMajor>());
    factory.RegisterEditor("TFmRdsj", "入党时间", EditorClassOf<TFmRdsj>());
    factory.RegisterEditor("TfmJCQK", "奖惩情况", EditorClassOf<TfmJCQK>());
    factory.RegisterEditor("TfmKHJG", "考核结果", EditorClassOf<TfmKHJG>());
}

} // namespace osmir::ui
