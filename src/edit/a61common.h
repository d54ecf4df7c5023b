// The annual assessments A61 on the registration sheet, fifteen row slots; the save writes the
// assessment text into the base record unless the user wrote one.
#pragma once

#include "edit/basecommon.h"

#include <string>

namespace osmir::edit {

class TA61Common : public TBaseCommon {
public:
    static constexpr int kRowSlots = 15;

    using TBaseCommon::TBaseCommon;

    bool CheckRow(int row);
    bool Save();
    // The last three years of the set: "2021年考核优秀；2022年考核称职"; "无" without any.
    std::string ComposeAssessmentText();
};

} // namespace osmir::edit
