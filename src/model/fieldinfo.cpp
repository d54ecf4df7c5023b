// Field descriptors: schema attributes, current-row values and the bound control.
#include "model/fieldinfo.h"

#include "model/boundcontrol.h"
#include "model/commonstru.h"
#include "model/infoseterror.h"
#include "model/opencodestru.h"
#include "model/valuestru.h"
#include "model/xmllookup.h"

#include <charconv>

namespace osmir {

namespace {
// Joins a field's schema element, its values in the set's current row and its control. The
// constructor reads name, type and binding once, while caption, code table, editor and length are
// read from the element on each call. Values are not held here: each access asks the owner for its
// current row and picks the pair at index_, so moving RowIndex changes what the set's fields
// report.
const std::string kEmpty;
} // namespace

TFieldInfo::TFieldInfo(TCommonStru& owner, int index, pugi::xml_node element)
    : owner_(owner), index_(index), element_(element),
      fieldName_(xml::AttributeText(element, "a:n")),
      dataType_(DataTypeFromName(xml::AttributeText(element, "a:type"))) {
    const std::string binding = xml::AttributeText(element, "a:obj");
    const std::size_t bar = binding.find('|');
    if (bar != std::string::npos) {
        controlName_ = binding.substr(0, bar);
        // "edName|1" gives the name "edName" and locks the field; "edName|0" and "edName|" give
        // the same name unlocked. The size test keeps the index inside the text when the bar comes
        // last.
        keyLocked_ = bar + 1 < binding.size() && binding[bar + 1] == '1';
    }
}

TFieldInfo::~TFieldInfo() {
    // A control that outlives the field would otherwise keep pointing at freed memory.
    SetControl(nullptr);
}

void TFieldInfo::SetControl(BoundControl* control) {
    if (control == control_) {
        return;
    }
    // The old control is released before control_ is overwritten, as this pointer is the way to
    // reach it.
    if (control_ != nullptr) {
        control_->field_ = nullptr;
    }
    control_ = control;
    if (control_ != nullptr) {
        // The new control may still show another field; that field must drop its pointer first, or
        // two fields would claim one control.
        if (control_->field_ != nullptr) {
            control_->field_->control_ = nullptr;
        }
        control_->field_ = this;
    }
}

std::string TFieldInfo::GetCaption() const {
    return xml::AttributeText(element_, "a:c");
}

std::string TFieldInfo::GetCodeTable() const {
    return xml::AttributeText(element_, "a:cod");
}

std::string TFieldInfo::GetEditorClass() const {
    return xml::AttributeText(element_, "a:clk");
}

int TFieldInfo::GetMaxLength() const {
    const std::string text = xml::AttributeText(element_, "a:len");
    int length = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, length);
    // The whole text has to be one number that fits an int: "20" gives 20, while "", "20x" and an
    // overflowing number give 1. A leading minus is accepted, so "-5" gives -5.
    return (text.empty() || error != std::errc() || stop != end) ? 1 : length;
}

const std::string& TFieldInfo::GetValue() const {
    const TValueStru* row = owner_.CurrentRow();
    // The result is a reference, so the empty case needs a string that outlives the call, which
    // kEmpty does.
    return row == nullptr ? kEmpty : row->Values[static_cast<std::size_t>(index_)].Value;
}

const std::string& TFieldInfo::GetOldValue() const {
    const TValueStru* row = owner_.CurrentRow();
    return row == nullptr ? kEmpty : row->Values[static_cast<std::size_t>(index_)].OldValue;
}

void TFieldInfo::SetValue(std::string value) {
    TValueStru* row = owner_.CurrentRow();
    if (row == nullptr) {
        throw EInfoSetError("空对象无法赋值");
    }
    row->Values[static_cast<std::size_t>(index_)].Value = std::move(value);
}

std::string TFieldInfo::GetDisplayText() const {
    if (owner_.CurrentRow() == nullptr) {
        return {};
    }
    if (dataType_ != TDataType::atcod) {
        return GetValue();
    }
    // The table is fetched as it stands (empty mode, not rebuilt); "B01" is the organisations'.
    const TOpenCodeTable* table = CodeTables().GetTable(GetCodeTable(), "", TableReload::Keep);
    const TNodeInfos* node = table == nullptr ? nullptr : table->FindNode(GetValue());
    return node == nullptr ? std::string() : std::string(node->GetCaption());
}

void TFieldInfo::ShowInControl() const {
    if (control_ != nullptr) {
        WriteControlText(*control_, GetDisplayText());
    }
}

void TFieldInfo::RevertValue() {
    // Without a current row SetValue throws, so the control is then left as it was.
    SetValue(GetOldValue());
    ShowInControl();
}

void TFieldInfo::AcceptValue() {
    // Unlike SetValue, this does nothing when there is no current row.
    if (TValueStru* row = owner_.CurrentRow()) {
        auto& info = row->Values[static_cast<std::size_t>(index_)];
        info.OldValue = info.Value;
    }
}

} // namespace osmir
