// The organisation record the editor works on, the current row of the organisation set: a new
// one under a parent, the first one of an empty database, the edits copied into it and saved,
// and whether the edits differ from it.
#pragma once

#include "exchange/exchangeresult.h"
#include "org/orgedittexts.h"
#include "org/orgtype.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TCommonStru;
class TdtmSQL;
} // namespace osmir

namespace osmir::org {

// The organisation a new one is added under, as the tree shows it.
struct TOrgParent {
    std::string code; // B0111
    std::string type; // B0194
};

// Replaces the set's rows by one new record below the parent: the next child code and sort
// number, one planned principal leading post (B0183 "1"), the other counts empty, and the type
// of an internal body under an internal body, else of a legal-person unit, which it returns.
// Nothing is stored. Throws std::out_of_range, leaving the set as it was, when the parent has
// no free child code left (the text is for the user).
OrgType PrepareNewOrganisation(TdtmSQL& dataModule, TCommonStru& orgs, const TOrgParent& parent);

// Replaces the set's rows by the root "001.001" of an empty database, a legal-person unit with
// sort number 1 and B0183 "1"; returns its type. Nothing is stored.
OrgType PrepareFirstOrganisation(TCommonStru& orgs);

// The fields a save of that type empties in the record; the window empties their edits too.
std::vector<std::string_view> EmptiedFields(OrgType type);

// Copies the edits the type keeps into the current record and empties the fields it does not
// keep; sets B0194 to the type and B0104 to the pinyin initials of the trimmed name. The code
// fields it keeps hold what their pickers put into the record. Throws EInfoSetError without a
// current record.
void CopyEditsIntoRecord(TCommonStru& orgs, OrgType type, const TOrgEditTexts& edits);

// Copies the edits into the current record of the current document's organisation set, accepts
// the changes and stores the set in one transaction. Succeeds with "保存成功！" and moves to the
// set's first row; a failure (rolled back: nothing stored) has no message, only its cause.
TExchangeResult SaveOrganisation(TdtmSQL& dataModule, OrgType type, const TOrgEditTexts& edits);

// True when the set has a current record and the type, a typed edit or a code field differs
// from it: the type and the edits from the record's values, the code fields from the values
// they were loaded with.
bool IsModified(const TCommonStru& orgs, std::optional<OrgType> type, const TOrgEditTexts& edits);

} // namespace osmir::org
