// The posts A02 on the registration sheet, twenty row slots; the save completes every post's
// flags, order and organisation path, and writes the current post level and the first post's
// organisation into the base record.
#pragma once

#include "edit/basecommon.h"

#include <string>
#include <string_view>

namespace osmir {
class TOpenCode;
}

namespace osmir::edit {

class TA02Common : public TBaseCommon {
public:
    static constexpr int kRowSlots = 20;

    using TBaseCommon::TBaseCommon;

    bool CheckRow(int row);
    // `orgTable`: the organisation code table "B01" of mode "1" the paths are built from;
    // without one every path is empty.
    bool Save(const TOpenCode* orgTable);

    // The caption of the highest level among the current posts; sets BestPostLevel to its code.
    std::string GetCurrentPostLevel();
    const std::string& BestPostLevel() const { return bestPostLevel_; }

    // The path of the organisation's enclosing units: "|" + caption of each from the nearest
    // legal-person unit down to the parent; empty for a legal-person unit or an unknown code.
    static std::string GetOrgPath(std::string_view code, const TOpenCode* orgTable);

private:
    void CompletePost(int row, const TOpenCode* orgTable, std::string& firstOrgCode);
    void DefaultToNo(std::string_view field, int row);

    std::string bestPostLevel_;
};

} // namespace osmir::edit
