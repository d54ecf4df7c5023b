// The checks of an organisation before it is saved.
#include "org/orgvalidation.h"

#include "base/stringhelper.h"
#include "base/texthelpers.h"
#include "datamodule/dtmsql.h"
#include "model/nodeinfos.h"

#include <array>
#include <utility>

namespace osmir::org {

namespace {

// Checks an organisation rule by rule and stops at the first one it breaks, returning the message,
// the control to focus and the kind of box. The order is fixed: the type, the required unit code
// and the name, what the tree and the stored posts allow, the counts, and last the siblings. The
// rules read only the input and the facts handed to them; the second ValidateOrganisation fetches
// those facts from the database first.
struct TCountRule {
    std::string_view field;
    std::string_view message;
};

// The size is tied to kCountFields, so a surplus row does not compile. A missing row would leave
// an empty field name, for which Text throws.
constexpr std::array<TCountRule, kCountFields.size()> kCountRules = {{
    {"B0183", "正职领导应配职数只能填写数字！"},
    {"B0185", "副职领导应配职数只能填写数字！"},
    {"B0188", "同级正职非领导应配职数只能填写数字！"},
    {"B0189", "同级副职非领导应配职数只能填写数字！"},
    {"B0196", "行政编制编制数只能填写数字！"},
    {"B0197", "参照公务员法管理事业编制编制数只能填写数字！"},
    {"B0198", "其他事业编制编制数只能填写数字！"},
    {"B0150", "内设机构领导职数应配职数只能填写数字！"},
    {"B0151", "内设机构正职应配职数只能填写数字！"},
    {"B0152", "内设机构副职应配职数只能填写数字！"},
    {"B0153", "内设机构正职非领导应配职数只能填写数字！"},
    {"B0154", "内设机构副职非领导应配职数只能填写数字！"},
}};

TOrgRefusal Notice(std::string message, std::string focus) {
    return {std::move(message), std::move(focus), OrgRefusalBox::Notice};
}

TOrgRefusal OnType(std::string message) {
    return Notice(std::move(message), std::string(kTypeRadioGroup));
}

// Rules 1 to 7: the type, the unit code and the name, and what the tree allows.
std::optional<TOrgRefusal> CheckTypeAndName(const TOrgValidationInput& input,
                                            const TOrgFacts& facts) {
    if (!input.type) {
        return OnType("机构类型不能为空，请选择“法人单位”或“内设机构”或“机构分组”！");
    }
    const OrgType type = *input.type;
    const bool isRoot = input.code == kRootOrgCode;
    // Only the root makes a group's unit code mandatory: a group at "001.001" needs one, a group
    // further down does not.
    const bool unitCodeRequired =
        type == OrgType::LegalPersonUnit || (type == OrgType::Group && isRoot);
    if (unitCodeRequired && input.edits.Text("B0114").empty()) {
        return Notice(UnitCodeCaption(type, isRoot) + "不能为空！", EditName("B0114"));
    }
    // Trimmed first, so a name made of blanks alone is refused like an empty one.
    if (TrimBlanks(input.edits.Text("B0101")).empty()) {
        return Notice("机构名称不能为空！", EditName("B0101"));
    }
    if (isRoot && type == OrgType::InternalBody) {
        return OnType("根机构的类型不能是内设机构！");
    }
    // Without a parent parentType is empty and cannot equal "2", so a top-level organisation
    // passes.
    if (facts.parentType == OrgTypeValue(OrgType::InternalBody) && type != OrgType::InternalBody) {
        return OnType("内设机构下不能新建法人单位或机构分组！");
    }
    if (facts.hasSubUnits && type == OrgType::InternalBody) {
        return OnType("内设机构下不能有法人单位！");
    }
    // Concerns only a change to an existing organisation; a new one may become a group whatever
    // hasPosts says.
    if (!input.isNew && facts.hasPosts && type == OrgType::Group) {
        return OnType("库中含有在当前机构下任职或曾经任职的人员，不能将其类型修改为机构分组！");
    }
    return std::nullopt;
}

std::optional<TOrgRefusal> CheckCounts(const TOrgEditTexts& edits) {
    // Table order decides which message comes first: with both "B0150" and "B0185" wrong, the user
    // hears of "B0185".
    for (const TCountRule& rule : kCountRules) {
        if (!TStringHelper::IsDigits(edits.Text(rule.field))) {
            return Notice(std::string(rule.message), EditName(rule.field));
        }
    }
    return std::nullopt;
}

std::optional<TOrgRefusal> CheckSiblings(const TOrgValidationInput& input) {
    const std::string& name = input.edits.Text("B0101");
    const std::string_view unitCode = TrimBlanks(input.edits.Text("B0114"));
    // Both tests run on one sibling before the next, so tree order decides: when the first sibling
    // shares the unit code and the second the name, the refusal is about the unit code.
    for (const TOrgSibling& sibling : input.siblings) {
        if (sibling.caption == name) {
            return TOrgRefusal{"当前机构名称库中已存在，请重新输入！", EditName("B0101"),
                               OrgRefusalBox::Application};
        }
        // An empty unit code is no duplicate, since several siblings may have none.
        if (!unitCode.empty() && sibling.searchCode == unitCode) {
            return TOrgRefusal{"当前单位编码库中已存在，请重新输入！", EditName("B0114"),
                               OrgRefusalBox::Application};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<TOrgSibling> SiblingsForValidation(const TNodeInfos* editNode, bool isNew) {
    std::vector<TOrgSibling> siblings;
    if (editNode == nullptr) {
        return siblings;
    }
    // A new record has no node yet: editNode is its future parent, whose children are the
    // siblings. An existing one has to go up a level first.
    const TNodeInfos* parent = isNew ? editNode : editNode->Parent();
    if (parent == nullptr) {
        return siblings;
    }
    for (const TNodeInfos* child = parent->FirstChild(); child; child = child->NextSibling()) {
        // Keeps an edited organisation from clashing with its own name. For a new record editNode
        // is the parent, so no child is left out.
        if (child != editNode) {
            siblings.push_back(
                {std::string(child->GetCaption()), std::string(child->GetSearchCode())});
        }
    }
    return siblings;
}

TOrgFacts ReadOrgFacts(TdtmSQL& dataModule, std::string_view code, std::string_view parentCode) {
    TSQLiteDatabase& database = dataModule.Database();
    TOrgFacts facts;
    if (!parentCode.empty()) {
        database.SetTextParam(":B0121", std::string(parentCode));
        // The record's B0121 is its parent's B0111, which is why the key is compared with a
        // parameter of another name.
        facts.parentType = database.QueryText("select B0194 from B01 where B0111 = :B0121");
    }
    facts.hasSubUnits = dataModule.HasSubUnits(code);
    database.SetTextParam(":B0111", std::string(code));
    // An exact match on the code: posts in organisations below it do not count.
    facts.hasPosts = database.QueryInt64("select count(*) from A02 where A0201 = :B0111") > 0;
    return facts;
}

std::optional<TOrgRefusal> ValidateOrganisation(const TOrgValidationInput& input,
                                                const TOrgFacts& facts) {
    if (auto refusal = CheckTypeAndName(input, facts)) {
        return refusal;
    }
    if (auto refusal = CheckCounts(input.edits)) {
        return refusal;
    }
    return CheckSiblings(input);
}

std::optional<TOrgRefusal> ValidateOrganisation(TdtmSQL& dataModule,
                                                const TOrgValidationInput& input) {
    return ValidateOrganisation(input, ReadOrgFacts(dataModule, input.code, input.parentCode));
}

} // namespace osmir::org
