// The checks before an organisation is saved: every rule with its message, focus and box, the
// order in which they apply, the siblings they compare with, and the facts read from the
// database.
#include "org/orgvalidation.h"

#include "model/nodeinfos.h"
#include "model/opencodestru.h"
#include "model/opencodetable.h"
#include "org/orgrecord.h"
#include "orgeditorfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace osmir::org {
namespace {

// A new legal-person unit under the root, beside "办公室" (unit code "U1"): it may be saved.
TOrgValidationInput ValidInput() {
    // The starting point of the rule table, so it must pass every rule by itself. The name and U2
    // differ from both siblings, and the second sibling has no unit code so that a case can test
    // two empty codes side by side.
    TOrgValidationInput input;
    input.type = OrgType::LegalPersonUnit;
    input.edits.SetText("B0101", "财务处");
    input.edits.SetText("B0114", "U2");
    input.isNew = true;
    input.code = "001.001.002";
    input.parentCode = "001.001";
    input.siblings = {{"办公室", "U1"}, {"人事处", ""}};
    return input;
}

// A parent of type "1" accepts children of each type, so cases that change only the type are not
// refused because of the parent.
TOrgFacts ValidFacts() {
    return {.parentType = "1", .hasSubUnits = false, .hasPosts = false};
}

// Refusals about the type put the focus on the type choice, not on an edit, whichever fact broke
// the rule.
TOrgRefusal OnType(std::string message) {
    return {std::move(message), "rzrdgrp1", OrgRefusalBox::Notice};
}
// The control to focus is named after the field: B0114 gives "btn_B0114".
TOrgRefusal OnEdit(std::string message, std::string_view field) {
    return {std::move(message), "btn_" + std::string(field), OrgRefusalBox::Notice};
}
// Differs from OnEdit only in the box that shows the message.
TOrgRefusal Duplicate(std::string message, std::string_view field) {
    return {std::move(message), "btn_" + std::string(field), OrgRefusalBox::Application};
}

// The change is applied to a valid input and valid facts, so a case states only what it breaks. A
// refusal of nullopt means that the organisation may be saved.
struct RuleCase {
    const char* what;
    std::function<void(TOrgValidationInput&, TOrgFacts&)> change;
    std::optional<TOrgRefusal> refusal;
};

// Cases that break several rules at once fix the order: type, unit code, name, place in the tree,
// counts, then duplicates among the siblings. When adding a rule, add a case that also breaks a
// neighbouring one, or its position stays untested. Blanks are treated differently by field: " U1
// " clashes with U1, but "人事处 " does not clash with "人事处".
TEST(OrgValidation, TheFirstBrokenRuleRefusesWithItsMessageAndFocus) {
    using I = TOrgValidationInput;
    using F = TOrgFacts;
    const std::string noType = "机构类型不能为空，请选择“法人单位”或“内设机构”或“机构分组”！";
    const std::string underBody = "内设机构下不能新建法人单位或机构分组！";
    const std::string wasHeld =
        "库中含有在当前机构下任职或曾经任职的人员，不能将其类型修改为机构分组！";
    const std::vector<RuleCase> cases = {
        {"valid", [](I&, F&) {}, std::nullopt},
        {"no type, nothing else either",
         [](I& i, F&) {
             // Type, name and unit code are all missing, and only the type is reported.
             i.type.reset();
             i.edits.SetText("B0101", "");
             i.edits.SetText("B0114", "");
         },
         OnType(noType)},
        {"unit without unit code, no name",
         [](I& i, F&) {
             // With both texts empty the unit code is reported, so it is checked before the name.
             i.edits.SetText("B0114", "");
             i.edits.SetText("B0101", "");
         },
         OnEdit("★法人单位编码不能为空！", "B0114")},
        {"group root without unit code",
         [](I& i, F& f) {
             // The parent code and the parent's type are cleared together, since a root has
             // neither. Only at the root does a group need a unit code; the next case leaves the
             // group under its parent and passes without one.
             i.type = OrgType::Group;
             i.code = "001.001";
             i.parentCode.clear();
             i.edits.SetText("B0114", "");
             f.parentType.clear();
         },
         OnEdit("★机构分组编码不能为空！", "B0114")},
        {"group elsewhere without unit code",
         [](I& i, F&) {
             i.type = OrgType::Group;
             i.edits.SetText("B0114", "");
         },
         std::nullopt},
        {"internal body without unit code",
         [](I& i, F&) {
             i.type = OrgType::InternalBody;
             i.edits.SetText("B0114", "");
         },
         std::nullopt},
        {"blank name", [](I& i, F&) { i.edits.SetText("B0101", "   "); },
         OnEdit("机构名称不能为空！", "B0101")},
        {"root as internal body",
         [](I& i, F& f) {
             // The unit code U2 stays in place, so the refusal can come only from the type at the
             // root.
             i.type = OrgType::InternalBody;
             i.code = "001.001";
             i.parentCode.clear();
             f.parentType.clear();
         },
         OnType("根机构的类型不能是内设机构！")},
        {"unit under an internal body", [](I&, F& f) { f.parentType = "2"; }, OnType(underBody)},
        {"group under an internal body",
         [](I& i, F& f) {
             i.type = OrgType::Group;
             f.parentType = "2";
         },
         OnType(underBody)},
        {"internal body under an internal body",
         [](I& i, F& f) {
             i.type = OrgType::InternalBody;
             f.parentType = "2";
         },
         std::nullopt},
        {"internal body above a unit",
         [](I& i, F& f) {
             // Concerns the organisations below, not the parent: the parent's type stays "1",
             // which by itself would allow an internal body.
             i.type = OrgType::InternalBody;
             f.hasSubUnits = true;
         },
         OnType("内设机构下不能有法人单位！")},
        {"unit above a unit", [](I&, F& f) { f.hasSubUnits = true; }, std::nullopt},
        {"edited organisation with posts made a group",
         [](I& i, F& f) {
             // All three changes matter here. The following case keeps the posts and the editing
             // but leaves the type a unit, and is accepted.
             i.type = OrgType::Group;
             i.isNew = false;
             f.hasPosts = true;
         },
         OnType(wasHeld)},
        {"edited organisation with posts stays a unit",
         [](I& i, F& f) {
             i.isNew = false;
             f.hasPosts = true;
         },
         std::nullopt},
        {"count between blanks, others empty", [](I& i, F&) { i.edits.SetText("B0183", " 12 "); },
         std::nullopt},
        {"every count digits",
         [](I& i, F&) {
             // Goes through the list of count fields itself, so a field added there is covered
             // without a change here. Zero counts as a number, not as an empty edit.
             for (const std::string_view field : kCountFields) {
                 i.edits.SetText(field, "0");
             }
         },
         std::nullopt},
        {"negative count", [](I& i, F&) { i.edits.SetText("B0183", "-1"); },
         OnEdit("正职领导应配职数只能填写数字！", "B0183")},
        {"decimal count", [](I& i, F&) { i.edits.SetText("B0196", "1.5"); },
         OnEdit("行政编制编制数只能填写数字！", "B0196")},
        {"Chinese numeral", [](I& i, F&) { i.edits.SetText("B0154", "一"); },
         OnEdit("内设机构副职非领导应配职数只能填写数字！", "B0154")},
        {"the first bad count in the editor's order",
         [](I& i, F&) {
             // B0150 is set first and has the lower number, yet B0198 is reported. The order
             // therefore follows the editor, neither the field names nor the order of setting.
             i.edits.SetText("B0150", "x");
             i.edits.SetText("B0198", "x");
         },
         OnEdit("其他事业编制编制数只能填写数字！", "B0198")},
        {"bad count before a duplicate name",
         [](I& i, F&) {
             // The name clashes with the first sibling, but the counts are checked earlier. "1 2"
             // also shows that a blank inside a number is refused, while the blanks around " 12 "
             // are accepted.
             i.edits.SetText("B0101", "办公室");
             i.edits.SetText("B0151", "1 2");
         },
         OnEdit("内设机构正职应配职数只能填写数字！", "B0151")},
        {"duplicate name", [](I& i, F&) { i.edits.SetText("B0101", "人事处"); },
         Duplicate("当前机构名称库中已存在，请重新输入！", "B0101")},
        {"name differing by a blank", [](I& i, F&) { i.edits.SetText("B0101", "人事处 "); },
         std::nullopt},
        {"duplicate unit code between blanks", [](I& i, F&) { i.edits.SetText("B0114", " U1 "); },
         Duplicate("当前单位编码库中已存在，请重新输入！", "B0114")},
        {"the earlier sibling first",
         [](I& i, F&) {
             // The unit code clashes with the first sibling and the name with the second. The unit
             // code is reported, so each sibling is compared in both respects before the next one;
             // checking all names first would report the name.
             i.edits.SetText("B0101", "人事处");
             i.edits.SetText("B0114", "U1");
         },
         Duplicate("当前单位编码库中已存在，请重新输入！", "B0114")},
        {"no unit code beside a sibling without one",
         [](I& i, F&) {
             // The sibling 人事处 has no unit code either. Two empty codes do not count as
             // duplicates.
             i.type = OrgType::Group;
             i.edits.SetText("B0114", "");
         },
         std::nullopt},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are made anew for each case, so that a change cannot leak into the next one.
        TOrgValidationInput input = ValidInput();
        TOrgFacts facts = ValidFacts();
        c.change(input, facts);
        EXPECT_EQ(ValidateOrganisation(input, facts), c.refusal);
    }
}

using OrgValidationOnDatabase = test::OrgEditorTest;

// Holds the situations the tests below need: a unit at the root, an internal body, a second unit
// with an internal body below it, and a group without a unit code.
const test::OrgRows kTree = {{"001.001", "", "省局", "R1", "1"},
                             {"001.001.001", "001.001", "办公室", "U1", "2"},
                             {"001.001.002", "001.001", "财务处", "U2", "1"},
                             {"001.001.002.001", "001.001.002", "核算科", "", "2"},
                             {"001.001.003", "001.001", "人事处", "", "3"}};

// Joins both compared values into one text, so a mismatch in either shows up in the test's output.
// A missing unit code leaves the bar at the end, as in "人事处|".
std::vector<std::string> Captions(const std::vector<TOrgSibling>& siblings) {
    std::vector<std::string> captions;
    captions.reserve(siblings.size());
    for (const TOrgSibling& sibling : siblings) {
        captions.push_back(sibling.caption + "|" + sibling.searchCode);
    }
    return captions;
}

TEST_F(OrgValidationOnDatabase, SiblingsAreTheChildrenOfTheParentBeingAddedToOrTheOthersBeside) {
    AddOrgs(kTree);
    // The table is rebuilt after the rows are added, so that it cannot show an earlier state of
    // the database.
    TOpenCodeTable& tree =
        *CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Rebuild);
    const TNodeInfos* root = tree.FindNode("001.001");
    const TNodeInfos* office = tree.FindNode("001.001.001");
    ASSERT_TRUE(root && office);
    const std::vector<std::string> children = {"办公室|U1", "财务处|U2", "人事处|"};
    EXPECT_EQ(Captions(SiblingsForValidation(root, true)), children);
    // When editing, the organisation itself is left out of the list; otherwise saving it unchanged
    // would be refused as a duplicate of itself.
    EXPECT_EQ(Captions(SiblingsForValidation(office, false)),
              (std::vector<std::string>{"财务处|U2", "人事处|"}));
    // For a new organisation the node passed in is its parent, and 办公室 has no children yet.
    EXPECT_TRUE(SiblingsForValidation(office, true).empty());
    EXPECT_TRUE(SiblingsForValidation(root, false).empty()) << "the root has no parent";
    EXPECT_TRUE(SiblingsForValidation(nullptr, true).empty()) << "the first organisation";
}

TEST_F(OrgValidationOnDatabase, FactsComeFromTheParentTheUnitsBelowAndThePostsHeld) {
    AddOrgs(kTree);
    // The one post is at 办公室 and is no longer current. The root above it is still expected to have
    // no posts, so posts of organisations below are not counted.
    AddStaff({.staffing = "1", .posts = {{.org = "001.001.001", .current = "0"}}});
    struct Case {
        std::string code, parent;
        TOrgFacts facts;
    };
    // The root has the unit 财务处 below it, while 财务处 has only an internal body and so counts as
    // having none. The last code is not in the tree: its parent's type "2" is still found, as it
    // is for an organisation about to be added.
    for (const Case& c : {
             Case{"001.001", "", {"", true, false}},
             Case{"001.001.001", "001.001", {"1", false, true}},
             Case{"001.001.002", "001.001", {"1", false, false}},
             Case{"001.001.002.001", "001.001.002", {"1", false, false}},
             Case{"001.001.001.001", "001.001.001", {"2", false, false}},
         }) {
        SCOPED_TRACE(c.code);
        const TOrgFacts facts = ReadOrgFacts(Module(), c.code, c.parent);
        EXPECT_EQ(facts.parentType, c.facts.parentType);
        EXPECT_EQ(facts.hasSubUnits, c.facts.hasSubUnits);
        EXPECT_EQ(facts.hasPosts, c.facts.hasPosts) << "a post held once counts too";
    }
}

// Adding under an internal body gives an internal body, which may be saved as it is, but not
// as a legal-person unit or a group.
TEST_F(OrgValidationOnDatabase, AnOrganisationAddedUnderAnInternalBodyStaysOne) {
    AddOrgs(kTree);
    // Sets up the new row in Orgs(), from which the code and parent code are read below. The test
    // stops here if the type is wrong, because the rest builds on it.
    ASSERT_EQ(PrepareNewOrganisation(Module(), Orgs(), {"001.001.001", "2"}),
              OrgType::InternalBody);
    TOrgValidationInput input;
    input.isNew = true;
    input.code = Orgs().FieldByName("B0111").GetValue();
    input.parentCode = Orgs().FieldByName("B0121").GetValue();
    input.edits.SetText("B0101", "秘书科");
    input.edits.SetText("B0114", "S1");
    input.type = OrgType::InternalBody;
    // This overload is given the module instead of facts, so the parent's type comes from the
    // database. No siblings are set, so a duplicate cannot cause a refusal.
    EXPECT_EQ(ValidateOrganisation(Module(), input), std::nullopt);
    for (const OrgType other : {OrgType::LegalPersonUnit, OrgType::Group}) {
        // Only the type changes, and the name and unit code are filled in, so the earlier rules
        // pass and the parent's type decides.
        input.type = other;
        const auto refusal = ValidateOrganisation(Module(), input);
        // Stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, "内设机构下不能新建法人单位或机构分组！");
    }
}

TEST_F(OrgValidationOnDatabase, AUnitWithAUnitBelowCannotBecomeAnInternalBody) {
    AddOrgs(kTree);
    TOrgValidationInput input;
    input.code = "001.001";
    input.edits.SetText("B0101", "省局");
    input.type = OrgType::Group;
    input.edits.SetText("B0114", "R1");
    EXPECT_EQ(ValidateOrganisation(Module(), input), std::nullopt);
    // The same input now describes 财务处 and keeps the root's name and unit code. That causes no
    // refusal, since the input lists no siblings to compare with.
    input.code = "001.001.002";
    input.parentCode = "001.001";
    input.type = OrgType::InternalBody;
    EXPECT_EQ(ValidateOrganisation(Module(), input), std::nullopt) << "核算科 is an internal body";
    // Turns 核算科 into a unit directly in the database and leaves the input untouched. The opposite
    // answer to the same question shows that the facts are read again at each validation.
    Database().Execute("update B01 set B0194 = '1' where B0111 = '001.001.002.001'");
    const auto refusal = ValidateOrganisation(Module(), input);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "内设机构下不能有法人单位！");
}

} // namespace
} // namespace osmir::org
