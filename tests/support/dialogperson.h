// One person in the documents in force, for the tests of the record dialogs: the model of a
// temporary program folder started on a fixed day, with a base record row of the person "P1"
// to which rows of the other sets are added.
#pragma once

#include "base/clock.h"
#include "datamodule/programmodel.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "support/tempprogramfolder.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace osmir::test {

class DialogPerson {
public:
    using Values = std::map<std::string, std::string>;

    explicit DialogPerson(const Values& baseValues) {
        Clock::SetFixedToday(CivilDate{2024, 6, 14});
        model_ = StartProgramModel(folder_.Paths());
        AddRow("A01", baseValues);
    }
    ~DialogPerson() {
        model_.reset();
        Clock::SetFixedToday(std::nullopt);
    }
    DialogPerson(const DialogPerson&) = delete;
    DialogPerson& operator=(const DialogPerson&) = delete;
    DialogPerson(DialogPerson&&) = delete;
    DialogPerson& operator=(DialogPerson&&) = delete;

    static TCommonStru& Set(std::string_view code) {
        TCommonStru* set = CurrentPsnStru().FindSet(code);
        if (set == nullptr) {
            throw std::logic_error("no set " + std::string(code));
        }
        return *set;
    }
    static TCommonStru& Base() { return Set("A01"); }
    static TFieldInfo& BaseField(std::string_view name) {
        Base().First();
        return Base().FieldByName(name);
    }
    static std::string BaseValue(std::string_view name) { return BaseField(name).GetValue(); }

    // Appends an accepted row of the person.
    static void AddRow(std::string_view code, const Values& values) {
        TCommonStru& set = Set(code);
        set.Append();
        set.FieldByName("A0000").SetValue("P1");
        for (const auto& [field, value] : values) {
            set.FieldByName(field).SetValue(value);
        }
        set.PostRow();
    }

private:
    TempProgramFolder folder_;
    std::unique_ptr<TProgramModel> model_;
};

} // namespace osmir::test
