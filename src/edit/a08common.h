// Education and degrees A08 on the registration sheet, six row slots; the save writes the
// highest full-time and in-service education and degree into the base record and flags the
// rows they come from.
#pragma once

#include "edit/basecommon.h"

#include <string>
#include <string_view>

namespace osmir::edit {

class TA08Common : public TBaseCommon {
public:
    static constexpr int kRowSlots = 6;

    using TBaseCommon::TBaseCommon;

    bool CheckRow(int row);
    bool Save();

private:
    // The highest level of one kind (education or degree) in one category, from the sheet.
    struct TChoice {
        int row = -1; // none chosen
        std::string code;
        std::string caption;
    };
    struct TCategoryChoices {
        TChoice education;
        TChoice degree;
    };

    void ChooseHighest(TChoice& choice, std::string_view field, int row);
    void WriteChoice(const TChoice& choice, std::string_view mainField,
                     std::string_view detailField, std::string_view flag);
    void FlagHigherOf(const TChoice& fullTime, const TChoice& inService,
                      std::string_view fullTimeField, std::string_view inServiceField,
                      std::string_view flag);
    void SetRowFlag(int row, std::string_view flag);
    void ShowSummary(std::string_view field, std::string text);
};

} // namespace osmir::edit
