// The model's reading and writing of bound controls by kind.
#include "model/boundcontrol.h"

#include "model/fieldinfo.h"

namespace osmir {

namespace {
bool HoldsText(ControlKind kind) {
    return kind == ControlKind::ButtonEdit || kind == ControlKind::RichText;
}
} // namespace

BoundControl::~BoundControl() {
    if (field_ != nullptr) {
        field_->SetControl(nullptr);
    }
}

std::string ReadControlText(const BoundControl& control) {
    return HoldsText(control.Kind()) ? control.Text() : std::string();
}

void WriteControlText(BoundControl& control, const std::string& text) {
    if (HoldsText(control.Kind())) {
        control.SetText(text);
    }
}

} // namespace osmir
