// The posts dialog as a field editor.
#include "edit/ui/fmduty.h"

#include "edit/ui/frmduty.h"

#include <exception>

namespace osmir::ui {

TfmDuty::TfmDuty() : form_(std::make_unique<TfrmDuty>()) {}

TfmDuty::~TfmDuty() {
    try {
        form_->Finish();
    } catch (const std::exception&) { // the documents went before the editor
    }
}

bool TfmDuty::Execute(TFieldInfo& /*field*/) {
    return form_->Execute();
}

} // namespace osmir::ui
