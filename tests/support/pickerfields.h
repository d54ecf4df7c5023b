// A person set with the kinds of fields a code picker fills: a code field, a text field that
// takes a caption, an organisation field and a field whose code table does not exist. Each is
// shown in a one-line edit that records its text.
#pragma once

#include "model/boundcontrol.h"
#include "model/commonstru.h"
#include "model/psnstru.h"

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace osmir::test {

// The party table of the picker fixtures: a grouping node above two parties, the masses, and
// a caption with Latin letters.
inline constexpr std::string_view kPartyTable = "DP";
inline std::vector<std::string> PartyLines() {
    return {"0=`党派|0", "01=0`中国共产党|1", "02=0`中国国民党革命委员会|1", "12=`群众|1",
            "13=`Qt小组|1"};
}

class RecordingEdit : public BoundControl {
public:
    ControlKind Kind() const override { return ControlKind::ButtonEdit; }
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

class PickerFields {
public:
    PickerFields() {
        std::istringstream source(R"(<?xml version="1.0" encoding="UTF-8"?>
<xml><s:Schema><s:Table id="A01" a:s="simple">
<s:f a:n="A0000" a:len="36"/>
<s:f a:n="A0141" a:c="党派" a:type="atcod" a:cod="DP" a:len="2" a:clk="TCodeTree"/>
<s:f a:n="A0141A" a:c="党派名称" a:cod="DP" a:len="40" a:clk="TCodeTree"/>
<s:f a:n="A0195" a:c="工作单位" a:type="atcod" a:cod="B01" a:len="60" a:clk="TCodeTree"/>
<s:f a:n="A0199" a:c="未知代码" a:type="atcod" a:cod="ZZ" a:len="2" a:clk="TCodeTree"/>
</s:Table></s:Schema></xml>)");
        document_.LoadFromStream(source, PackageForm::Plain);
        Persons().Append();
        for (const char* name : {"A0141", "A0141A", "A0195", "A0199"}) {
            Field(name).SetControl(&edits_[name]);
        }
    }
    PickerFields(const PickerFields&) = delete;
    PickerFields& operator=(const PickerFields&) = delete;
    ~PickerFields() {
        for (auto& [name, edit] : edits_) {
            Field(name).SetControl(nullptr);
        }
    }

    TCommonStru& Persons() const { return *document_.FindSet("A01"); }
    TFieldInfo& Field(std::string_view name) const { return Persons().FieldByName(name); }
    // What the field's edit shows.
    std::string Shown(const std::string& name) const { return edits_.at(name).Text(); }

private:
    TPsnStru document_;
    std::map<std::string, RecordingEdit> edits_;
};

} // namespace osmir::test
