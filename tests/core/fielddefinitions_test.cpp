// The shipped field definitions: every set with its keys, every code table they name shipped,
// every control binding well formed, and the editors of the base record's summary fields.
#include "base/processwide.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace osmir {
namespace {

// Checks the shipped field definitions against the names and rules the program relies on. Before
// each test SetUp loads the definitions file of a temporary program folder into schema, and the
// tests then look up sets through Set or walk the schema directly. The code tables come from the
// same folder and are asked for through CodeTables(). Two of the tests also count what they
// checked, so that a walk which finds nothing cannot pass.
class FieldDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        schema.LoadFromFile(folder.Paths().FieldDefinitionsFile(), PackageForm::Plain);
    }

    // The organisation set is not among those FindSet is asked for, so B01 goes through OrgSet. A
    // missing set throws with its code in the message, which fails the one test instead of
    // dereferencing null.
    const TCommonStru& Set(std::string_view code) const {
        const TCommonStru* set = code == "B01" ? schema.OrgSet() : schema.FindSet(code);
        if (set == nullptr) {
            throw std::runtime_error("no set " + std::string(code));
        }
        return *set;
    }

    // Must stay ahead of codeTables: members are built in the order they are declared, and the
    // initializer of codeTables takes its path from folder.
    test::TempProgramFolder folder;
    TPsnStru schema;
    const ProcessWide<TOpenCodeStru> codeTables{folder.Paths().CodeTableFile()};
};

TEST_F(FieldDefinitions, EverySetHasItsKeyFields) {
    const struct {
        const char* set;
        std::vector<const char*> keys;
    } sets[] = {
        {"A01", {"A0000", "A0101", "A0184"}},
        {"A02", {"A0200", "A0000", "A0201", "A0278"}},
        {"A06", {"A0600", "A0000"}},
        {"A08", {"A0800", "A0000", "A0834", "A0835"}},
        {"A11", {"A1100", "A0000"}},
        {"A14Z3", {"A14Z300", "A0000"}},
        {"A29", {"A0000"}},
        {"A31", {"A0000"}},
        {"A37", {"A0000"}},
        {"A57", {"A0000", "A5701"}},
        {"A60", {"A6000", "A0000", "SORTID"}},
        {"A61", {"A6100", "A0000"}},
        {"B01", {"B0111", "B0121", "B0101", "B0194", "SORTID"}},
    };
    for (const auto& expected : sets) {
        const TCommonStru& set = Set(expected.set);
        for (const char* key : expected.keys) {
            EXPECT_NE(set.FindField(key), nullptr) << expected.set << "." << key;
        }
    }
    EXPECT_EQ(Set("A57").FieldByName("A5701").GetDataType(), TDataType::atblb);
}

// The names by which the program looks up sets and keys are those of the definitions.
TEST_F(FieldDefinitions, TheProgramsSetCodesAndKeysAreTheirs) {
    const struct {
        std::string_view set;
        std::string_view key;
    } keys[] = {
        {kBaseRecordSet, kPersonKey},
        {kPostsSet, kPostKey},
        {kQualificationsSet, kQualificationKey},
        {kEducationSet, kEducationKey},
        {kTrainingSet, kTrainingKey},
        {kRewardsSet, kRewardKey},
        {kEntrySet, kPersonKey},
        {kRetirementSet, kPersonKey},
        {kContactSet, kPersonKey},
        {kPhotoSet, kPersonKey},
        {kFamilySet, kFamilyMemberKey},
        {kAssessmentsSet, kAssessmentKey},
        {kOrgSet, kOrgKey},
        {kOrgSet, kOrgParentField},
        {kOrgSet, kOrgTypeField},
    };
    for (const auto& expected : keys) {
        const TCommonStru& set = Set(expected.set);
        EXPECT_NE(set.FindField(expected.key), nullptr) << expected.set << "." << expected.key;
        // Comparing the two truth values checks both directions: each person set must have the
        // person key, and the organisation set must not have it.
        EXPECT_EQ(set.FindField(kPersonKey) != nullptr, expected.set != kOrgSet) << expected.set;
    }
    EXPECT_EQ(schema.OrgSet()->SetCode(), kOrgSet);
    // The twelve are the person sets listed above; the organisation set is not counted. A set
    // added to the definitions fails here until this number is changed.
    EXPECT_EQ(schema.SetCount(), 12);
}

TEST_F(FieldDefinitions, EveryCodeTableTheyNameIsShipped) {
    // SetCount and GetSet leave the organisation set out, so it is put in by hand.
    std::vector<const TCommonStru*> sets{schema.OrgSet()};
    for (int i = 0; i < schema.SetCount(); ++i) {
        sets.push_back(&schema.GetSet(i));
    }
    int codeFields = 0;
    for (const TCommonStru* set : sets) {
        for (int i = 0; i < set->FieldCount(); ++i) {
            const TFieldInfo& field = set->GetField(i);
            const std::string table = field.GetCodeTable();
            // An empty name means that the field has no code table. B01 is the code of the
            // organisation set itself, so it is left out of the check for shipped tables.
            if (table.empty() || table == "B01") {
                continue;
            }
            ++codeFields;
            EXPECT_NE(CodeTables().GetTable(table, "", TableReload::Keep), nullptr)
                << set->SetCode() << "." << field.GetFieldName() << " names " << table;
        }
    }
    // Guards against an empty pass: if GetCodeTable returned nothing for every field, the loop
    // above would check nothing and still succeed.
    EXPECT_GT(codeFields, 20);
    for (const char* fixed : {"GB2261A", "GB3304", "GB4762"}) {
        EXPECT_NE(CodeTables().GetTable(fixed, "", TableReload::Keep), nullptr) << fixed;
    }
    EXPECT_EQ(Set("A01").FieldByName("A0104").GetCodeTable(), "GB2261A");
    EXPECT_EQ(Set("A01").FieldByName("A0117").GetCodeTable(), "GB3304");
    EXPECT_EQ(Set("A01").FieldByName("A0141A").GetCodeTable(), "GB4762");
}

TEST_F(FieldDefinitions, ControlBindingsNameTheirFieldAndAFlag) {
    // The whole text must match, for example "btn_A0141A|1", where the group captures A0141A. Only
    // 0 or 1 may follow the bar.
    const std::regex binding("btn_([A-Za-z0-9]+)\\|[01]");
    int bound = 0;
    for (const auto& table : schema.SchemaSection().children()) {
        for (const auto& field : table.children()) {
            // A field without this attribute yields an empty text and is skipped as unbound.
            const std::string obj = field.attribute("a:obj").value();
            if (obj.empty()) {
                continue;
            }
            ++bound;
            std::smatch match;
            EXPECT_TRUE(std::regex_match(obj, match, binding)) << obj;
            // The captured name must be the field's own. After a failed match there are no groups,
            // so an empty text is compared instead.
            EXPECT_EQ(match.size() > 1 ? match[1].str() : "", field.attribute("a:n").value())
                << obj;
        }
    }
    EXPECT_GT(bound, 20);
}

TEST_F(FieldDefinitions, SummaryFieldsOfTheBaseRecordNameTheirEditors) {
    const TCommonStru& a01 = Set("A01");
    const struct {
        const char* field;
        const char* editor;
    } editors[] = {{"A0192", "TfmDuty"},  {"QRZXL", "TFmDip"}, {"ZZXL", "TFmDip"},
                   {"QRZXW", "TfmDeg"},   {"ZZXW", "TfmDeg"},  {"JCQK", "TfmJCQK"},
                   {"NDKHJG", "TfmKHJG"}, {"RDSJ", "TFmRdsj"}, {"A0196", "TFmMajor"}};
    // The comparison is exact, so the mixed spellings "Tfm" and "TFm" must stay as the definitions
    // have them, even though the editor registry finds names regardless of case.
    for (const auto& expected : editors) {
        EXPECT_EQ(a01.FieldByName(expected.field).GetEditorClass(), expected.editor)
            << expected.field;
    }
}

} // namespace
} // namespace osmir
