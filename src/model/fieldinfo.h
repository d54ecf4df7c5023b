// One field of an information set: its schema properties, its value in the set's current row,
// and the edit control it is shown in.
#pragma once

#include "model/datatype.h"

#include <pugixml.hpp>

#include <string>

namespace osmir {

class BoundControl;
class TCommonStru;

class TFieldInfo {
public:
    // `element`: the field's descriptor below its set's s:Table.
    TFieldInfo(TCommonStru& owner, int index, pugi::xml_node element);
    // Unbinds its control.
    ~TFieldInfo();
    TFieldInfo(const TFieldInfo&) = delete;
    TFieldInfo& operator=(const TFieldInfo&) = delete;
    TFieldInfo(TFieldInfo&&) = delete;
    TFieldInfo& operator=(TFieldInfo&&) = delete;

    int Index() const { return index_; }
    TCommonStru& Owner() const { return owner_; }

    const std::string& GetFieldName() const { return fieldName_; }
    std::string GetCaption() const;
    std::string GetCodeTable() const;
    std::string GetEditorClass() const;
    TDataType GetDataType() const { return dataType_; }
    int GetMaxLength() const;
    // The control part of "a:obj" (before the first "|"); empty without a "|".
    const std::string& GetControlName() const { return controlName_; }
    // The flag after the first "|" of "a:obj" is "1": the value is picked, never typed.
    bool IsKeyLocked() const { return keyLocked_; }

    // The value in the current row; empty when the set has no current row.
    const std::string& GetValue() const;
    const std::string& GetOldValue() const;
    // Throws EInfoSetError "空对象无法赋值" when the set has no current row.
    void SetValue(std::string value);
    // The value as shown: a code field shows its code's caption (empty when unknown).
    std::string GetDisplayText() const;
    void ShowInControl() const;
    void RevertValue();
    void AcceptValue();

    // The control the field is shown in, none while unbound.
    BoundControl* Control() const { return control_; }
    // Binds the field to the control (none: unbinds it) on both sides. A field shows in one
    // control at a time and a control shows one field: the field leaves the control it had,
    // and the control the field it showed.
    void SetControl(BoundControl* control);

private:
    TCommonStru& owner_;
    int index_;
    pugi::xml_node element_;
    std::string fieldName_;
    TDataType dataType_;
    std::string controlName_;
    bool keyLocked_ = false;
    BoundControl* control_ = nullptr;
};

} // namespace osmir
