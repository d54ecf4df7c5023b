// The base record A01 on the registration sheet: the checks of the person's essentials and
// parties, and the save that reads the record and composes its own summary fields.
#pragma once

#include "edit/basecommon.h"

#include <string>
#include <string_view>

namespace osmir {
class TdtmSQL;
}

namespace osmir::edit {

class TA01Common : public TBaseCommon {
public:
    // The data module answers whether another person has the same identity card number.
    TA01Common(TSheet& cell, const TCellIndex& index, TSheetMessages& messages,
               TdtmSQL& dataModule);

    // Name, sex, birth date, start of work, identity card number, years of grass-roots work.
    bool CheckBaseInfo();
    // The date of joining the party and the three parties.
    bool CheckPartyInfo();
    // Reads the record and writes the sex and ethnic group captions, the name's pinyin
    // initials, the party text and today's date; accepts the set.
    void Save();

    // The party text of the party cells: short names, with the joining date "yyyy.mm".
    std::string ComposePartyText();

private:
    bool CheckBirthDate();
    bool CheckIdCard();
    bool CheckPartyDate();
    bool CheckDistinctParties();

    TdtmSQL& dataModule_;
};

} // namespace osmir::edit
