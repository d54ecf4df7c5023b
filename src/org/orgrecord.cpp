// The organisation record of the editor.
#include "org/orgrecord.h"

#include "base/pinyin.h"
#include "base/texthelpers.h"
#include "datamodule/dtmsql.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <utility>

namespace osmir::org {

namespace {

// The counts of the organisation itself, kept by every type but a group.
constexpr std::array<std::string_view, 7> kOwnCounts = {"B0183", "B0185", "B0188", "B0189",
                                                        "B0196", "B0197", "B0198"};
// The counts of the internal bodies below, kept by a legal-person unit only.
constexpr std::array<std::string_view, 5> kSubOrgCounts = {"B0150", "B0151", "B0152", "B0153",
                                                           "B0154"};

// Leaves exactly one row in the set. The first step already discards the old rows, so a caller
// must have worked out everything that can throw before it calls.
void StartRecord(TCommonStru& orgs, std::string code, std::string parentCode, std::string sortId,
                 OrgType type) {
    orgs.ClearData(DeletedRows::Discard);
    orgs.Append();
    orgs.FieldByName(kOrgKey).SetValue(std::move(code));
    orgs.FieldByName(kOrgParentField).SetValue(std::move(parentCode));
    orgs.FieldByName("SORTID").SetValue(std::move(sortId));
    orgs.FieldByName("B0183").SetValue("1");
    orgs.FieldByName(kOrgTypeField).SetValue(OrgTypeValue(type));
}

// The typed fields a save of the type takes from their edits.
std::vector<std::string_view> TakenFields(OrgType type) {
    // For a legal-person unit this grows to all 15 typed fields, for an internal body to 9 and for
    // a group to "B0101" and "B0114" alone.
    std::vector<std::string_view> taken = {"B0101"};
    if (type != OrgType::Group) {
        taken.emplace_back("B0105");
        taken.insert(taken.end(), kOwnCounts.begin(), kOwnCounts.end());
    }
    if (type == OrgType::LegalPersonUnit) {
        taken.insert(taken.end(), kSubOrgCounts.begin(), kSubOrgCounts.end());
    }
    if (type != OrgType::InternalBody) {
        taken.emplace_back("B0114");
    }
    return taken;
}

} // namespace

OrgType PrepareNewOrganisation(TdtmSQL& dataModule, TCommonStru& orgs, const TOrgParent& parent) {
    // Both values are fetched before StartRecord, so that an exception here comes while the old
    // rows are still in place.
    std::string code = dataModule.NewOrgCode(parent.code);
    std::string sortId = dataModule.NextSortId(parent.code);
    // The comparison is on the stored text: a parent with "2" gives an internal body, while "1",
    // "3" or an empty value gives a legal-person unit.
    const OrgType type = parent.type == OrgTypeValue(OrgType::InternalBody)
                             ? OrgType::InternalBody
                             : OrgType::LegalPersonUnit;
    StartRecord(orgs, std::move(code), parent.code, std::move(sortId), type);
    return type;
}

OrgType PrepareFirstOrganisation(TCommonStru& orgs) {
    // The empty parent code marks the top of the tree; ReadOrgFacts then looks up no parent type.
    StartRecord(orgs, std::string(kRootOrgCode), {}, "1", OrgType::LegalPersonUnit);
    return OrgType::LegalPersonUnit;
}

std::vector<std::string_view> EmptiedFields(OrgType type) {
    // Must stay the counterpart of TakenFields: a typed field is either taken or emptied, never
    // both. A group takes 2 and empties 13 of the 15, an internal body takes 9 and empties 6.
    // "B0127" is missing from the internal body's list because that type keeps its level.
    switch (type) {
    case OrgType::LegalPersonUnit:
        return {};
    case OrgType::InternalBody: {
        std::vector<std::string_view> emptied = {"B0117", "B0131", "B0124"};
        emptied.insert(emptied.end(), kSubOrgCounts.begin(), kSubOrgCounts.end());
        emptied.emplace_back("B0114");
        return emptied;
    }
    case OrgType::Group:
        break;
    }
    std::vector<std::string_view> emptied = {"B0117", "B0127", "B0131", "B0124", "B0105"};
    emptied.insert(emptied.end(), kOwnCounts.begin(), kOwnCounts.end());
    emptied.insert(emptied.end(), kSubOrgCounts.begin(), kSubOrgCounts.end());
    return emptied;
}

void CopyEditsIntoRecord(TCommonStru& orgs, OrgType type, const TOrgEditTexts& edits) {
    // The two loops touch different fields, so neither undoes the other. Text still standing in
    // the edit of an emptied field is ignored.
    for (const std::string_view field : EmptiedFields(type)) {
        orgs.FieldByName(field).SetValue({});
    }
    for (const std::string_view field : TakenFields(type)) {
        orgs.FieldByName(field).SetValue(edits.Text(field));
    }
    orgs.FieldByName(kOrgTypeField).SetValue(OrgTypeValue(type));
    orgs.FieldByName("B0104").SetValue(GetPinyinInitials(TrimBlanks(edits.Text("B0101"))));
}

TExchangeResult SaveOrganisation(TdtmSQL& dataModule, OrgType type, const TOrgEditTexts& edits) {
    // A missing set and an error while copying or storing both end as a failure result, so callers
    // test Succeeded() instead of catching.
    try {
        TCommonStru* orgs = CurrentPsnStru().OrgSet();
        if (orgs == nullptr) {
            throw std::logic_error("the field definitions hold no organisation set");
        }
        CopyEditsIntoRecord(*orgs, type, edits);
        orgs->AcceptChanges();
        dataModule.StoreOrgSet();
        orgs->First();
    } catch (const std::exception& error) {
        return TExchangeResult::Failure({}, error);
    }
    return TExchangeResult::Success("保存成功！");
}

bool IsModified(const TCommonStru& orgs, std::optional<OrgType> type, const TOrgEditTexts& edits) {
    if (orgs.Eof()) {
        return false;
    }
    // No choice gives an empty text, which differs from a stored "1", "2" or "3" and so counts as
    // a change.
    if (OrgTypeValue(type) != orgs.FieldByName(kOrgTypeField).GetValue()) {
        return true;
    }
    // The texts are compared as they stand, without trimming: one blank added to the name is a
    // modification.
    const bool editChanged = std::ranges::any_of(kTypedFields, [&](std::string_view field) {
        return edits.Text(field) != orgs.FieldByName(field).GetValue();
    });
    // A picker has already written its code into the record, so the current value tells nothing;
    // only the old value shows that it changed.
    return editChanged || std::ranges::any_of(kCodeFields, [&](std::string_view field) {
               const TFieldInfo& info = orgs.FieldByName(field);
               return info.GetValue() != info.GetOldValue();
           });
}

} // namespace osmir::org
